// The front process (`pavrq serve`): the browser's only counterpart. It serves the front end's
// files, signs people in, starts each signed-in user's worker process and routes every request
// of the session to it, pushes the session's news over a WebSocket, ends workers on sign-out
// and after the idle time, and caps how many run at once. The HTTP API is in docs/host.md.
//
// Connections live on one event loop (front_listener.h) and the requests routed to a worker go
// over connections kept open to it (worker_link.h): no thread waits for a client or a worker.
// What must block (a password check, starting or ending a worker) runs on a few threads of a
// BlockingPool behind a bounded queue.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/web/blocking_pool.h"
#include "host/web/front_listener.h"
#include "host/web/request_guard.h"
#include "host/web/session_table.h"
#include "host/web/sign_in_throttle.h"

namespace boost::asio {
class io_context;
}

namespace host {

struct ServeOptions {
  std::string connection;  // the database, handed to every worker
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  int maxWorkers = 20;
  double idleMinutes = 30;
  std::string workerBinary;            // the binary to run as `... worker`
  std::vector<std::string> hostNames;  // Host names answered besides the listen address
  FrontLimits limits;
};

inline constexpr const char* kSessionCookie = "pavrq_session";
inline constexpr const char* kCsrfHeader = "X-CSRF-Token";
// The WebSocket's path and subprotocols: "pavrq", and "csrf.<token>" to carry the CSRF token
// (a browser cannot add a header to the upgrade).
inline constexpr const char* kFeedPath = "/api/feed";
inline constexpr const char* kFeedProtocol = "pavrq";
inline constexpr const char* kFeedCsrfPrefix = "csrf.";

class FrontServer : public FrontHandler {
 public:
  explicit FrontServer(ServeOptions options);
  // Ends every worker.
  ~FrontServer() override;
  FrontServer(const FrontServer&) = delete;
  FrontServer& operator=(const FrontServer&) = delete;

  // Binds the address; the port, or -1.
  int bind();
  // Serves until stop(); then ends every worker.
  void serve();
  void stop();

  // FrontHandler
  bool refused(const HttpRequest& head, HttpResponse& refusal) override;
  size_t bodyLimit(const HttpRequest& head) override;
  void serve(HttpRequest request, HttpReply reply) override;
  std::optional<Accepted> upgrade(const HttpRequest& head, HttpResponse& refusal) override;

 private:
  struct Caller {
    std::shared_ptr<UserSession> session;
    std::string csrf;
  };

  void serveFile(const std::string& path, const HttpReply& reply) const;
  // The caller's session, or nullopt with the refusal already answered: 401 without a session,
  // 403 without the right CSRF token (when `csrf`, compared as sent), the end of a worker that
  // has ended.
  std::optional<Caller> authenticate(const HttpRequest& req, HttpResponse& res, bool csrf);
  // Runs `job` on the blocking pool, unless its client has gone by then; 503 when the pool's
  // queue is full.
  void blocking(const HttpRequest& req, const HttpReply& reply, std::function<HttpResponse()> job);

  void login(const HttpRequest& req, const HttpReply& reply);
  void start(const HttpRequest& req, const HttpReply& reply);
  void logout(const HttpRequest& req, const HttpReply& reply);
  void state(const HttpRequest& req, const HttpReply& reply);
  void menu(const HttpRequest& req, const HttpReply& reply);
  void event(const HttpRequest& req, const HttpReply& reply);
  void file(const HttpRequest& req, const HttpReply& reply);
  HttpResponse startWorker(const Caller& caller, const Workplace& wanted);

  // Passes a request on to the session's worker and its answer back, through `then` when it
  // came.
  void forward(const Caller& caller, const HttpRequest& req, std::string method, std::string target,
               std::string body, HttpReply reply, std::function<void(HttpResponse&)> then = {});
  // The worker did not answer: it ended (the user is told so), or it does not respond (502).
  HttpResponse unreached(const std::shared_ptr<UserSession>& session,
                         const std::shared_ptr<WorkerProcess>& worker);
  // Tells the user how their worker ended and forgets the session.
  void answerEnded(const std::shared_ptr<UserSession>& session, WorkerProcess::End end,
                   HttpResponse& res);
  // Ends the session's worker (if any) and forgets the session with its cookies. Blocks.
  void endSession(const std::shared_ptr<UserSession>& session, const char* why);
  // Notes that the session's worker has ended and frees its slot (once).
  void workerEnded(UserSession& session, WorkerProcess::End end);
  // Every second: workers that ended by themselves, sessions idle too long.
  void sweep();

  const ServeOptions options_;
  // First, so that it goes last: the connections, links and timers on it go before it.
  std::unique_ptr<boost::asio::io_context> io_;
  SessionTable sessions_;
  SignInThrottle throttle_;
  std::unique_ptr<RequestGuard> guard_;
  std::unique_ptr<FrontListener> listener_;
  std::unique_ptr<BlockingPool> pool_;
  std::string socketFolder_;  // the workers' sockets, mode 0700

  std::mutex sweepMutex_;
  std::condition_variable sweepWake_;
  bool stopping_ = false;
  std::thread sweeper_;
};

}  // namespace host
