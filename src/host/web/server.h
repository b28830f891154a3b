// The front process (`pavrq serve`): the browser's only counterpart. It serves the front end's
// files, signs people in, starts each signed-in user's worker process and routes every request
// of the session to it, ends workers on sign-out and after the idle time, and caps how many run
// at once. The HTTP API is in docs/host.md.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/web/request_guard.h"
#include "host/web/session_table.h"
#include "host/web/sign_in_throttle.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace host {

struct ServeOptions {
  std::string connection;  // the database, handed to every worker
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  int maxWorkers = 20;
  double idleMinutes = 30;
  std::string workerBinary;            // the binary to run as `... worker`
  std::vector<std::string> hostNames;  // Host names answered besides the listen address
};

inline constexpr const char* kSessionCookie = "pavrq_session";
inline constexpr const char* kCsrfHeader = "X-CSRF-Token";

class FrontServer {
 public:
  explicit FrontServer(ServeOptions options);
  // Ends every worker.
  ~FrontServer();
  FrontServer(const FrontServer&) = delete;
  FrontServer& operator=(const FrontServer&) = delete;

  // Binds the address; the port, or -1.
  int bind();
  // Serves until stop(); then ends every worker.
  void serve();
  void stop();

 private:
  struct Caller {
    std::shared_ptr<UserSession> session;
    std::string csrf;
  };

  void routes();
  // Refuses a request of another Host, a POST of another origin, not JSON or too large.
  bool refused(const httplib::Request& req, httplib::Response& res) const;
  void staticRoutes();
  // The caller's session, or nullopt with the refusal already answered: 401 without a session,
  // 403 without the right CSRF token (when `csrf`), the end of a worker that has ended.
  std::optional<Caller> authenticate(const httplib::Request& req, httplib::Response& res,
                                     bool csrf);

  void login(const httplib::Request& req, httplib::Response& res);
  void start(const httplib::Request& req, httplib::Response& res);
  void logout(const httplib::Request& req, httplib::Response& res);
  void state(const httplib::Request& req, httplib::Response& res);
  void menu(const httplib::Request& req, httplib::Response& res);
  void event(const httplib::Request& req, httplib::Response& res);
  void file(const httplib::Request& req, httplib::Response& res);

  // Passes a request on to the session's worker and its answer back.
  void forward(const Caller& caller, httplib::Response& res, const std::string& method,
               const std::string& path, const std::string& body);
  // Tells the user how their worker ended and forgets the session.
  void answerEnded(const std::shared_ptr<UserSession>& session, WorkerProcess::End end,
                   httplib::Response& res);
  // Ends the session's worker (if any) and forgets the session with its cookies.
  void endSession(const std::shared_ptr<UserSession>& session, const char* why);
  // Notes that the session's worker has ended and frees its slot (once).
  void workerEnded(UserSession& session, WorkerProcess::End end);
  // Every second: workers that ended by themselves, sessions idle too long.
  void sweep();

  const ServeOptions options_;
  std::unique_ptr<httplib::Server> server_;
  SessionTable sessions_;
  SignInThrottle throttle_;
  std::unique_ptr<RequestGuard> guard_;
  int listenSocket_ = -1;  // from bind(), which knows the port

  std::mutex sweepMutex_;
  std::condition_variable sweepWake_;
  bool stopping_ = false;
  std::thread sweeper_;
};

}  // namespace host
