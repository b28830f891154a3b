#include "host/web/server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <charconv>

#include "host/common/log.h"
#include "host/web/http_util.h"
#include "host/web/static_files.h"

namespace host {

namespace {

using namespace std::chrono_literals;

// The browser may run only the front end's own scripts; texts are set as text anyway.
constexpr const char* kShellPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; object-src 'none'; base-uri 'none'; frame-ancestors 'none'; "
    "form-action 'self'";

}  // namespace

FrontServer::FrontServer(ServeOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
  server_->set_payload_max_length(RequestGuard::kLargestBody);
  server_->set_tcp_nodelay(true);
  server_->set_socket_options([this](socket_t sock) {
    httplib::default_socket_options(sock);
    listenSocket_ = sock;  // the last one made is the one bound
  });
  server_->set_read_timeout(30s);
  server_->set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"X-Frame-Options", "DENY"},
                                {"Cache-Control", "no-store"}});
  routes();
  staticRoutes();
}

FrontServer::~FrontServer() {
  stop();
  if (sweeper_.joinable()) sweeper_.join();
  for (const std::shared_ptr<UserSession>& s : sessions_.all()) endSession(s, "the server stops");
}

int FrontServer::bind() {
  const int port = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                   : server_->bind_to_port(options_.host, options_.port) ? options_.port
                                                                         : -1;
  if (port < 0) return port;
  // The library listens with a queue of five connections: a burst of sign-ins, or the pages of
  // many users at once, would find the door shut. Listening again widens the queue.
  if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
  guard_ = std::make_unique<RequestGuard>(options_.host, port, options_.hostNames);
  return port;
}

void FrontServer::serve() {
  sweeper_ = std::thread([this] { sweep(); });
  bool stopped = false;
  {
    std::lock_guard lock(sweepMutex_);
    stopped = stopping_;
  }
  if (!stopped) server_->listen_after_bind();
  {
    std::lock_guard lock(sweepMutex_);
    stopping_ = true;
  }
  sweepWake_.notify_all();
  sweeper_.join();
  // The workers end in parallel: each is asked to quit and given a moment for KILL.
  std::vector<std::thread> ending;
  for (const std::shared_ptr<UserSession>& s : sessions_.all())
    ending.emplace_back([this, s] { endSession(s, "the server stops"); });
  for (std::thread& t : ending) t.join();
}

void FrontServer::stop() {
  {
    std::lock_guard lock(sweepMutex_);
    stopping_ = true;
  }
  sweepWake_.notify_all();
  server_->stop();
}

void FrontServer::staticRoutes() {
  auto serveFile = [](const std::string& path, httplib::Response& res) {
    const StaticFile* f = findStaticFile(path);
    if (!f) return answerError(res, 404, "No existe");
    if (path == "index.html") res.set_header("Content-Security-Policy", kShellPolicy);
    res.set_content(f->content.data(), f->content.size(), staticMediaType(path));
  };
  server_->Get("/", [serveFile](const httplib::Request&, httplib::Response& res) {
    serveFile("index.html", res);
  });
  // The path is only a key of the embedded table; it never reaches the filesystem.
  // web/index.html is "/", web/static/app.js is "/static/app.js".
  server_->Get(R"(/static/([A-Za-z0-9_./-]+))",
               [serveFile](const httplib::Request& req, httplib::Response& res) {
                 serveFile("static/" + req.matches[1].str(), res);
               });
}

void FrontServer::routes() {
  httplib::Server& s = *server_;
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    answerError(res, 500, "Error interno del servidor");
  });
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    return refused(req, res) ? httplib::Server::HandlerResponse::Handled
                             : httplib::Server::HandlerResponse::Unhandled;
  });
  s.Post("/api/login", [this](const auto& req, auto& res) { login(req, res); });
  s.Post("/api/start", [this](const auto& req, auto& res) { start(req, res); });
  s.Post("/api/logout", [this](const auto& req, auto& res) { logout(req, res); });
  s.Get("/api/state", [this](const auto& req, auto& res) { state(req, res); });
  s.Post("/api/menu", [this](const auto& req, auto& res) { menu(req, res); });
  s.Post("/api/event", [this](const auto& req, auto& res) { event(req, res); });
  s.Get(R"(/api/file/([0-9a-f]{32}))", [this](const auto& req, auto& res) { file(req, res); });
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // Answers of our own carry their body; only the library's bare errors get one here.
    if (res.body.empty())
      answerError(res, res.status, res.status == 404 ? "No existe" : "Solicitud no válida");
  });
}

bool FrontServer::refused(const httplib::Request& req, httplib::Response& res) const {
  const std::string host = req.get_header_value("Host");
  if (!guard_ || !guard_->hostAllowed(host)) {
    answerError(res, 421, "Este servidor no atiende ese nombre; use la dirección en que escucha.");
    return true;
  }
  if (req.method != "POST") return false;
  if (!RequestGuard::sameOrigin(req.get_header_value("Origin"),
                                req.get_header_value("Sec-Fetch-Site"), host)) {
    answerError(res, 403, "La solicitud viene de una página de otro sitio.");
    return true;
  }
  if (!RequestGuard::jsonBody(req.get_header_value("Content-Type"))) {
    answerError(res, 415, "Se espera un cuerpo application/json.");
    return true;
  }
  // Refused from its announced length, before the body is read.
  const size_t limit = RequestGuard::bodyLimit(req.path);
  const std::string length = req.get_header_value("Content-Length");
  size_t announced = 0;
  const auto [at, ec] = std::from_chars(length.data(), length.data() + length.size(), announced);
  const bool tooLarge =
      (!length.empty() && (ec != std::errc() || at != length.data() + length.size())) ||
      announced > limit || req.body.size() > limit;
  if (tooLarge) {
    answerError(res, 413, "La solicitud es demasiado grande.");
    return true;
  }
  return false;
}

void FrontServer::sweep() {
  const auto idle = std::chrono::duration_cast<UserSession::Clock::duration>(
      std::chrono::duration<double, std::ratio<60>>(options_.idleMinutes));
  std::unique_lock lock(sweepMutex_);
  while (!stopping_) {
    sweepWake_.wait_for(lock, 1s);
    if (stopping_) break;
    lock.unlock();
    const auto now = UserSession::Clock::now();
    for (const std::shared_ptr<UserSession>& s : sessions_.all()) {
      std::shared_ptr<WorkerProcess> worker;
      bool idleTooLong = false, ended = false;
      {
        std::lock_guard sessionLock(s->mutex);
        worker = s->worker;
        idleTooLong = now - s->lastActivity > idle;
        ended = s->ended.has_value();
      }
      if (worker && !ended) {
        if (const WorkerProcess::End end = worker->end(); end != WorkerProcess::End::Running) {
          workerEnded(*s, end);
          continue;
        }
      }
      if (!idleTooLong) continue;
      if (worker && !ended) {
        // The user is told at their next request; the worker goes now.
        worker->quit(3s);
        workerEnded(*s, WorkerProcess::End::Idle);
        logLine("session of " + s->user + " ended after the idle time");
      } else if (now - s->lastActivity > idle * 2 + 1min) {
        sessions_.remove(s);  // long gone: nobody came back to be told
      }
    }
    lock.lock();
  }
}

void FrontServer::workerEnded(UserSession& session, WorkerProcess::End end) {
  bool release = false;
  {
    std::lock_guard lock(session.mutex);
    if (!session.ended) session.ended = end;
    release = session.holdsSlot;
    session.holdsSlot = false;
  }
  if (release) sessions_.releaseWorkerSlot();
  if (end == WorkerProcess::End::Crashed) {
    std::shared_ptr<WorkerProcess> worker;
    {
      std::lock_guard lock(session.mutex);
      worker = session.worker;
    }
    logLine("the worker of " + session.user +
            (worker ? " (pid " + std::to_string(worker->pid()) + ")" : std::string()) +
            " ended abnormally; only that session is lost");
  }
}

void FrontServer::endSession(const std::shared_ptr<UserSession>& session, const char* why) {
  std::shared_ptr<WorkerProcess> worker;
  {
    std::lock_guard lock(session->mutex);
    worker = session->worker;
  }
  if (worker) {
    worker->quit(3s);
    workerEnded(*session, WorkerProcess::End::Quit);
    logLine("session of " + session->user + " ended: " + why);
  }
  sessions_.remove(session);
}

}  // namespace host
