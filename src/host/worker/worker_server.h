// The worker's HTTP side: a WorkerSession served on 127.0.0.1 to whoever holds the secret
// (the front process). See worker.h for the endpoints.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "host/worker/worker_session.h"

namespace httplib {
class Server;
}

namespace host {

class WorkerServer {
 public:
  // `onQuit` is called (on an HTTP thread) when the front asks the worker to quit.
  WorkerServer(WorkerSession& session, std::string secret, std::function<void()> onQuit);
  ~WorkerServer();
  WorkerServer(const WorkerServer&) = delete;
  WorkerServer& operator=(const WorkerServer&) = delete;

  // Binds a free port on 127.0.0.1; the port, or -1.
  int bind();
  // Serves until stop(); returns then.
  void serve();
  void stop();

  // When the last request came (the idle clock).
  std::chrono::steady_clock::time_point lastRequest() const;

 private:
  void routes();

  WorkerSession& session_;
  const std::string secret_;
  std::unique_ptr<httplib::Server> server_;
  const std::function<void()> onQuit_;
  std::atomic<int64_t> lastRequest_;
};

}  // namespace host
