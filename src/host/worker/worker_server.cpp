/*
 * Serves a session over HTTP on a Unix socket, with blocking reads and writes on one thread per
 * connection. The thread in serve() runs the event loop, which only accepts; each connection's
 * thread reads a request, checks its secret, passes it to the session and writes the answer. Call
 * bind() first, then serve() on a thread of its own, and stop() from another; the server may be
 * destroyed only after serve() has returned, since that is what joins the connection threads. One
 * mutex guards the list of connections and its flags.
 */
#include "host/worker/worker_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <charconv>
#include <fstream>
#include <list>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/web/http_util.h"
#include "host/web/password.h"
#include "host/worker/worker.h"

namespace host {

namespace {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
using local = net::local::stream_protocol;

// A plain number of clock ticks, so that an atomic can hold it; lastRequest() turns it back into a
// time point.
int64_t nowTicks() {
  return std::chrono::steady_clock::now().time_since_epoch().count();
}

// A poll with ?since= waits this long for news before it answers the same state.
constexpr std::chrono::milliseconds kPollWait{2000};

// What the front sends is an event or an entry: small.
constexpr std::uint64_t kLargestRequest = 64 * 1024;

}  // namespace

struct WorkerServer::Impl {
  Impl(WorkerSession& s, std::string secret, std::function<void()> onQuit)
      : session(s),
        secret(std::move(secret)),
        onQuit(std::move(onQuit)),
        acceptor(io),
        lastRequest(nowTicks()) {}

  // Arms one accept; the handler arms the next, which keeps the event loop supplied with work.
  void accept() {
    acceptor.async_accept([this](beast::error_code ec, local::socket socket) {
      if (ec) return;
      std::lock_guard lock(mutex);
      if (stopping) return;
      if (static_cast<int>(connections.size()) >= kConnections) {
        accept();
        return;  // closed at once
      }
      // A list keeps the iterator held by the thread valid while other connections are added and
      // erased.
      auto& c = connections.emplace_back();
      c.fd = socket.native_handle();
      auto it = std::prev(connections.end());
      // The thread is stored while the mutex is held, and it needs that mutex to set `done`, so
      // reapLocked() cannot meet a finished entry whose thread is not yet assigned.
      c.thread = std::thread([this, it, s = std::make_shared<local::socket>(std::move(socket))] {
        serveConnection(*s);
        std::lock_guard l(mutex);
        it->done = true;
      });
      reapLocked();
      accept();
    });
  }

  // Joins under the mutex without a deadlock: a thread sets `done` as its last step under that
  // same mutex, so whoever sees it set waits only for the thread to return.
  void reapLocked() {
    for (auto it = connections.begin(); it != connections.end();) {
      if (it->done) {
        it->thread.join();
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
  }

  void serveConnection(local::socket& socket) {
    // Lives across requests, because a read may take in bytes of the next request; the parser
    // holds a single message and is made anew each time.
    beast::flat_buffer buffer;
    for (;;) {
      http::request_parser<http::string_body> parser;
      parser.body_limit(kLargestRequest);
      beast::error_code ec;
      http::read(socket, buffer, parser, ec);
      // A closed connection, a malformed request and a body over the limit all end the loop
      // without an answer.
      if (ec) break;
      const auto& req = parser.get();
      HttpResponse res;
      bool quit = false;
      answer(req, res, quit);
      http::response<http::string_body> msg(static_cast<http::status>(res.status), 11);
      if (!res.contentType.empty()) msg.set(http::field::content_type, res.contentType);
      for (const auto& [name, value] : res.headers) msg.set(name, value);
      msg.body() = std::move(res.body);
      msg.keep_alive(req.keep_alive() && !quit);
      // Sets the length header from the body, so it has to follow the body's assignment.
      msg.prepare_payload();
      http::write(socket, msg, ec);
      // Called after the write, so that the front has its answer before the session winds down; a
      // failed write does not hold it back.
      if (quit && onQuit) onQuit();
      if (ec || !msg.keep_alive()) break;
    }
    beast::error_code ignored;
    socket.shutdown(local::socket::shutdown_both, ignored);
  }

  void answer(const http::request<http::string_body>& req, HttpResponse& res, bool& quit) {
    // Only the front process knows the secret; anything else gets nothing but a refusal.
    if (!sameSecret(std::string(req[kWorkerSecretHeader]), secret))
      return answerError(res, 403, "forbidden");
    // Comes after the secret check, so a refused request does not put off the idle end.
    lastRequest = nowTicks();
    const std::string_view target(req.target().data(), req.target().size());
    // Without a question mark find() gives npos and substr() takes the whole target;
    // "/state?since=7" gives "/state".
    const std::string_view path = target.substr(0, target.find('?'));
    const bool post = req.method() == http::verb::post;
    try {
      if (!post && path == "/state") return state(target, res);
      if (post && path == "/menu") {
        const std::optional<nlohmann::json> body = jsonObject(req.body());
        if (!body || !body->contains("entry") || !(*body)["entry"].is_string())
          return answerError(res, 400, "Se espera {\"entry\": texto}");
        WorkerSession::Answer a = session.open((*body)["entry"].get<std::string>());
        return answerJsonText(res, a.status, std::move(a.body));
      }
      if (post && path == "/event") {
        const std::optional<nlohmann::json> body = jsonObject(req.body());
        if (!body) return answerError(res, 400, "Se espera un objeto JSON");
        WorkerSession::Answer a = session.post(*body);
        return answerJsonText(res, a.status, std::move(a.body));
      }
      if (!post && path.rfind("/file/", 0) == 0) return file(path.substr(6), res);
      if (post && path == "/quit") {
        quit = true;
        return answerJson(res, 200, nlohmann::json::object());
      }
      answerError(res, 404, "No existe");
    } catch (const std::exception&) {
      // An exception that left the thread's function would end the whole process, and with it
      // every open procedure.
      answerError(res, 500, "Error interno de la sesión");
    }
  }

  void state(std::string_view target, HttpResponse& res) {
    const size_t q = target.find("?since=");
    uint64_t shown = 0;
    // Only a `since` that comes first in the query is seen; "/state?x=1&since=4" is answered at
    // once, like a plain "/state".
    if (q == std::string_view::npos) {
      answerJsonText(res, 200, session.state(&shown));
      return res.setHeader(kStateVersionHeader, std::to_string(shown));
    }
    const std::string_view since = target.substr(q + 7);
    uint64_t version = 0;
    const auto [at, ec] = std::from_chars(since.data(), since.data() + since.size(), version);
    // The digits must fill the whole value: "12x" stops before the end, "-1" does not parse and a
    // number beyond 64 bits is out of range, so each gets 400.
    if (since.empty() || ec != std::errc() || at != since.data() + since.size())
      return answerError(res, 400, "since: se espera un número de versión");
    answerJsonText(res, 200, session.stateAfter(version, kPollWait, &shown));
    res.setHeader(kStateVersionHeader, std::to_string(shown));
  }

  void file(std::string_view token, HttpResponse& res) {
    const std::optional<FileOffers::Entry> entry = session.file(token);
    if (!entry) return answerError(res, 404, "No existe ese archivo");
    std::ifstream in(entry->path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // Fails when the file could not be opened. An empty file passes: inserting nothing marks
    // `content` as failed, not `in`, and the body is empty.
    if (!in) return answerError(res, 410, "El archivo ya no está disponible");
    res.setHeader("Content-Disposition", inlineDisposition(entry->offer.name));
    res.body = content.str();
    res.contentType = entry->offer.mime;
  }

  struct Served {
    // A copy of the socket's number, used by serve() to shut it down from outside; the
    // connection's thread owns the socket.
    int fd = -1;
    std::thread thread;
    bool done = false;
  };

  WorkerSession& session;
  const std::string secret;
  const std::function<void()> onQuit;
  // Declared before the acceptor, which is constructed from it.
  net::io_context io;
  local::acceptor acceptor;
  // Stays empty until bind() succeeds, so the destructor removes only a socket file made here.
  std::string path;
  std::atomic<int64_t> lastRequest;
  std::mutex mutex;
  std::list<Served> connections;
  bool stopping = false;
};

WorkerServer::WorkerServer(WorkerSession& session, std::string secret, std::function<void()> onQuit)
    : impl_(std::make_unique<Impl>(session, std::move(secret), std::move(onQuit))) {}

WorkerServer::~WorkerServer() {
  stop();
  if (!impl_->path.empty()) ::unlink(impl_->path.c_str());
}

bool WorkerServer::bind(const std::string& path) {
  beast::error_code ec;
  const local::endpoint endpoint(path);
  impl_->acceptor.open(endpoint.protocol(), ec);
  // Made with no rights for anyone else from the start; the folder keeps others out anyway.
  const mode_t previous = ::umask(0177);
  // The bind creates the file with 0777 less the mask 0177, that is 0600. The mask belongs to the
  // whole process, so it is put back straight after.
  if (!ec) impl_->acceptor.bind(endpoint, ec);
  ::umask(previous);
  if (!ec) impl_->acceptor.listen(SOMAXCONN, ec);
  if (ec) return false;
  impl_->path = path;
  return true;
}

void WorkerServer::serve() {
  impl_->accept();
  impl_->io.run();
  // Every connection is ended and its thread joined before the session may go.
  std::list<Impl::Served> ending;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
    // Wakes the threads blocked in a read; one that is inside a procedure call finishes that
    // first.
    for (Impl::Served& c : impl_->connections) ::shutdown(c.fd, SHUT_RDWR);
    // The joins happen outside the mutex, which each thread still needs to set `done`. Swapping
    // lists keeps their iterators valid, so that write lands in the moved entry.
    ending.swap(impl_->connections);
  }
  for (Impl::Served& c : ending) c.thread.join();
}

void WorkerServer::stop() {
  impl_->io.stop();
}

std::chrono::steady_clock::time_point WorkerServer::lastRequest() const {
  return std::chrono::steady_clock::time_point(
      std::chrono::steady_clock::duration(impl_->lastRequest.load()));
}

}  // namespace host
