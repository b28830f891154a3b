// The front's connections to one worker: HTTP over the worker's Unix socket, kept open from
// request to request. A few connections carry the session's requests, each request on one
// that is free (a new one while fewer than kConnections are open), the rest waiting in a
// bounded queue; a request whose client has gone before its turn is dropped. A connection of
// its own carries the long poll that watches the session for news, so that it never holds up
// a request. Everything runs on the front's event loop: no thread waits for a worker.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace boost::asio {
class io_context;
}

namespace host {

struct WorkerAnswer {
  bool reached = false;     // false: the worker could not be reached, or did not answer
  bool overloaded = false;  // refused here: too many of the session's requests are waiting
  bool abandoned = false;   // dropped: its client went away before its turn
  int status = 0;
  std::string body, contentType, disposition;
  std::optional<uint64_t> stateVersion;  // of a session state, as the worker said it
};

struct WorkerCall {
  std::string method = "GET";  // or "POST" with a JSON body
  std::string target;
  std::string body;
  std::chrono::milliseconds timeout{30000};
  std::shared_ptr<const std::atomic<bool>> gone;  // the client's, when it has one
};

class WorkerLink {
 public:
  static constexpr int kConnections = 4;
  static constexpr size_t kQueue = 64;

  using Done = std::function<void(WorkerAnswer)>;

  WorkerLink(boost::asio::io_context& io, std::string socketPath, std::string secret);
  ~WorkerLink();
  WorkerLink(const WorkerLink&) = delete;
  WorkerLink& operator=(const WorkerLink&) = delete;

  // `done` is called once, on the event loop.
  void request(WorkerCall call, Done done);
  // The same, waiting for the answer: for threads that may block, never the event loop's.
  WorkerAnswer requestNow(WorkerCall call);
  // One request at a time on the watching connection.
  void watch(WorkerCall call, Done done);
  // Closes every connection; what waits is answered unreached.
  void close();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace host
