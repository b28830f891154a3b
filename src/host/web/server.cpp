#include "host/web/server.h"

#include <stdlib.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <charconv>
#include <filesystem>

#include "host/common/log.h"
#include "host/web/http_util.h"
#include "host/web/static_files.h"

namespace host {

namespace {

using namespace std::chrono_literals;

// The browser may run only the front end's own scripts; texts are set as text anyway.
constexpr const char* kShellPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; connect-src 'self'; object-src 'none'; base-uri 'none'; "
    "frame-ancestors 'none'; form-action 'self'";

// The event loop runs on one thread: what the front does for a request is small (what blocks
// goes to the pool), and on several threads each step of a round trip (the client's
// connection, the worker's link) could go to another thread, a wake-up each, which about
// doubled the round trip.
constexpr int kLoopThreads = 1;
// The threads of the work that blocks.
constexpr int kBlockingThreads = 8;
constexpr size_t kBlockingQueue = 256;

// A folder of this user's alone for the workers' sockets: nobody else on the machine can
// connect to a worker, or even see its socket.
std::string makeSocketFolder() {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  // A socket's path has at most 107 bytes.
  if (ec || base.empty() || base.size() > 60) base = "/tmp";
  std::string pattern = base + "/pavrq-front-XXXXXX";
  if (!::mkdtemp(pattern.data())) return "";  // made with mode 0700
  return pattern;
}

}  // namespace

FrontServer::FrontServer(ServeOptions options)
    : options_(std::move(options)),
      io_(std::make_unique<boost::asio::io_context>()),
      listener_(std::make_unique<FrontListener>(*io_, *this, options_.limits)),
      pool_(std::make_unique<BlockingPool>(kBlockingThreads, kBlockingQueue)),
      socketFolder_(makeSocketFolder()) {}

FrontServer::~FrontServer() {
  stop();
  if (sweeper_.joinable()) sweeper_.join();
  for (const std::shared_ptr<UserSession>& s : sessions_.all()) endSession(s, "the server stops");
  pool_.reset();
  listener_.reset();
  io_->stop();
  std::error_code ec;
  if (!socketFolder_.empty()) std::filesystem::remove_all(socketFolder_, ec);
}

int FrontServer::bind() {
  if (socketFolder_.empty()) {
    logLine("no private folder for the workers' sockets could be made");
    return -1;
  }
  const int port = listener_->bind(options_.host, options_.port);
  if (port < 0) return port;
  guard_ = std::make_unique<RequestGuard>(options_.host, port, options_.hostNames);
  return port;
}

void FrontServer::serve() {
  {
    std::lock_guard lock(sweepMutex_);
    if (stopping_) return;
  }
  auto work = boost::asio::make_work_guard(*io_);
  std::vector<std::thread> loop;
  for (int i = 0; i < kLoopThreads; ++i) loop.emplace_back([this] { io_->run(); });
  sweeper_ = std::thread([this] { sweep(); });
  listener_->start();
  sweeper_.join();  // returns once stop() was called
  listener_->stop();
  // The workers end in parallel: each is asked to quit and given a moment for KILL. The loop
  // still runs meanwhile: their links are on it.
  std::vector<std::thread> ending;
  for (const std::shared_ptr<UserSession>& s : sessions_.all())
    ending.emplace_back([this, s] { endSession(s, "the server stops"); });
  for (std::thread& t : ending) t.join();
  work.reset();
  io_->stop();
  for (std::thread& t : loop) t.join();
}

void FrontServer::stop() {
  {
    std::lock_guard lock(sweepMutex_);
    stopping_ = true;
  }
  sweepWake_.notify_all();
}

void FrontServer::serveFile(const std::string& path, const HttpReply& reply) const {
  HttpResponse res;
  const StaticFile* f = findStaticFile(path);
  if (!f) {
    answerError(res, 404, "No existe");
    return reply(std::move(res));
  }
  if (path == "index.html") res.setHeader("Content-Security-Policy", kShellPolicy);
  res.body.assign(f->content.data(), f->content.size());
  res.contentType = staticMediaType(path);
  reply(std::move(res));
}

bool FrontServer::refused(const HttpRequest& req, HttpResponse& res) {
  const std::string host = req.header("Host");
  if (!guard_ || !guard_->hostAllowed(host)) {
    answerError(res, 421, "Este servidor no atiende ese nombre; use la dirección en que escucha.");
    return true;
  }
  if (req.method != "POST") return false;
  if (!RequestGuard::sameOrigin(req.header("Origin"), req.header("Sec-Fetch-Site"), host)) {
    answerError(res, 403, "La solicitud viene de una página de otro sitio.");
    return true;
  }
  if (!RequestGuard::jsonBody(req.header("Content-Type"))) {
    answerError(res, 415, "Se espera un cuerpo application/json.");
    return true;
  }
  // Refused from its announced length, before the body is read.
  const size_t limit = RequestGuard::bodyLimit(req.path());
  const std::string length = req.header("Content-Length");
  size_t announced = 0;
  const auto [at, ec] = std::from_chars(length.data(), length.data() + length.size(), announced);
  const bool tooLarge =
      (!length.empty() && (ec != std::errc() || at != length.data() + length.size())) ||
      announced > limit;
  if (tooLarge) {
    answerError(res, 413, "La solicitud es demasiado grande.");
    return true;
  }
  return false;
}

size_t FrontServer::bodyLimit(const HttpRequest& head) {
  return RequestGuard::bodyLimit(head.path());
}

void FrontServer::serve(HttpRequest req, HttpReply reply) {
  const std::string path(req.path());
  if (req.method == "GET") {
    if (path == "/") return serveFile("index.html", reply);
    // The path is only a key of the embedded table; it never reaches the filesystem.
    // web/index.html is "/", web/static/app.js is "/static/app.js".
    if (path.rfind("/static/", 0) == 0 && path.size() > 8 &&
        path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-",
                               8) == std::string::npos)
      return serveFile(path.substr(1), reply);
    if (path == "/api/state") return state(req, reply);
    if (path.rfind("/api/file/", 0) == 0 && path.size() == 10 + 32 &&
        path.find_first_not_of("0123456789abcdef", 10) == std::string::npos)
      return file(req, reply);
  } else if (req.method == "POST") {
    if (path == "/api/login") return login(req, reply);
    if (path == "/api/start") return start(req, reply);
    if (path == "/api/logout") return logout(req, reply);
    if (path == "/api/menu") return menu(req, reply);
    if (path == "/api/event") return event(req, reply);
  }
  HttpResponse res;
  answerError(res, 404, "No existe");
  reply(std::move(res));
}

void FrontServer::blocking(const HttpRequest& req, const HttpReply& reply,
                           std::function<HttpResponse()> job) {
  const bool queued = pool_->submit([gone = req.gone, reply, job = std::move(job)] {
    if (gone && gone->load()) return;  // nobody waits for it any more
    reply(job());
  });
  if (queued) return;
  HttpResponse res;
  res.setHeader("Retry-After", "1");
  answerError(res, 503, "El servidor está ocupado; intente de nuevo en un momento.");
  reply(std::move(res));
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
        // An open page, listening on its WebSocket, is a session in use.
        if (s->feed && s->feed->listened()) s->lastActivity = now;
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
  std::shared_ptr<WorkerProcess> worker;
  std::shared_ptr<StateFeed> feed;
  {
    std::lock_guard lock(session.mutex);
    if (!session.ended) session.ended = end;
    release = session.holdsSlot;
    session.holdsSlot = false;
    worker = session.worker;
    feed = session.feed;
  }
  // Its pages are told at once: their sockets close, and their next request hears why.
  if (feed) feed->end();
  if (release) sessions_.releaseWorkerSlot();
  if (end == WorkerProcess::End::Crashed)
    logLine("the worker of " + session.user +
            (worker ? " (pid " + std::to_string(worker->pid()) + ")" : std::string()) +
            " ended abnormally; only that session is lost");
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
