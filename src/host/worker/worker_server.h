// The worker's side of its transport: a WorkerSession served over HTTP on a Unix socket in the
// front's private folder, to whoever holds the secret (the front process). The front keeps a
// few connections open; each is served by a thread of its own, since a request may wait for a
// procedure. See worker.h for the endpoints.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "host/worker/worker_session.h"

namespace host {

class WorkerServer {
 public:
  // At most this many connections at once; the front keeps fewer.
  static constexpr int kConnections = 16;

  // `onQuit` is called (on a connection's thread) when the front asks the worker to quit.
  WorkerServer(WorkerSession& session, std::string secret, std::function<void()> onQuit);
  ~WorkerServer();
  WorkerServer(const WorkerServer&) = delete;
  WorkerServer& operator=(const WorkerServer&) = delete;

  // Listens on a Unix socket at `path` (readable and writable by this user only); false when it
  // cannot.
  bool bind(const std::string& path);
  // Serves until stop(); returns then, with every connection ended.
  void serve();
  void stop();

  // When the last request came (the idle clock).
  std::chrono::steady_clock::time_point lastRequest() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
