/*
 * Calls to the worker are posted to one strand, where a small pool of connections, a bounded queue
 * and a separate watching connection are managed without further locks. A call takes a free
 * connection or waits its turn; exchange() connects if needed, writes the request and reads the
 * answer. When the exchange ends, the connection returns to the pool or is closed, and the queue
 * moves on before the caller gets its answer. Failures reach the caller as an answer with reached
 * false, not as an exception.
 */
#include "host/worker/worker_link.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <charconv>
#include <deque>
#include <future>
#include <vector>

#include "host/worker/worker.h"

namespace host {

namespace {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
using local = net::local::stream_protocol;

// A file a procedure offers may be large (an exported list); the state and replies are small.
constexpr std::uint64_t kLargestAnswer = 512ull << 20;

// The buffer lives as long as the stream because a read may take in bytes past the current answer,
// which the next read needs.
struct Connection {
  explicit Connection(const net::any_io_executor& ex) : stream(ex) {}
  beast::basic_stream<local> stream;
  beast::flat_buffer buffer;
  bool connected = false;
};

struct Waiting {
  WorkerCall call;
  WorkerLink::Done done;
};

// The whole text must be a number that fits: "17" gives 17, while "", "17x" and an overflowing
// value give nullopt.
std::optional<uint64_t> versionOf(std::string_view text) {
  uint64_t v = 0;
  const auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || at != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

// Handlers hold a shared pointer to this, so work in progress can finish after the WorkerLink is
// gone. Its members may be touched only on the strand.
struct WorkerLink::Impl : std::enable_shared_from_this<WorkerLink::Impl> {
  Impl(net::io_context& io, std::string path, std::string s)
      : strand(net::make_strand(io)), endpoint(path), secret(std::move(s)) {}

  void request(WorkerCall call, Done done) {
    if (closed) return done(WorkerAnswer{});
    // With four connections busy, the next 64 calls queue and the one after that is refused at
    // once.
    if (!idle.empty() || open < kConnections) return start(std::move(call), std::move(done));
    if (queue.size() >= kQueue) {
      WorkerAnswer refused;
      refused.overloaded = true;
      return done(std::move(refused));
    }
    queue.push_back({std::move(call), std::move(done)});
  }

  void start(WorkerCall call, Done done) {
    std::shared_ptr<Connection> c;
    if (!idle.empty()) {
      c = std::move(idle.back());
      idle.pop_back();
    } else {
      c = std::make_shared<Connection>(strand);
      ++open;
    }
    exchange(c, std::move(call),
             [self = shared_from_this(), c, done = std::move(done)](WorkerAnswer a, bool keep) {
               // Releasing first means that a request made from inside done sees the current pool
               // and queue.
               self->release(c, keep);
               done(std::move(a));
             });
  }

  // A connection in use is in no list, so after close() it is closed here, when its exchange ends.
  // Lowering the count makes room for a new one.
  void release(const std::shared_ptr<Connection>& c, bool keep) {
    if (keep && !closed) {
      idle.push_back(c);
    } else {
      beast::error_code ignored;
      c->stream.socket().close(ignored);
      --open;
    }
    pump();
  }

  void pump() {
    while (!queue.empty() && (!idle.empty() || open < kConnections)) {
      Waiting next = std::move(queue.front());
      // The entry leaves the queue before its callback or exchange runs, since either may come
      // back into this class. A call whose client has gone uses no connection.
      queue.pop_front();
      if (next.call.gone && next.call.gone->load()) {
        WorkerAnswer dropped;
        dropped.abandoned = true;
        next.done(std::move(dropped));
        continue;
      }
      start(std::move(next.call), std::move(next.done));
    }
  }

  void watch(WorkerCall call, Done done) {
    if (closed) return done(WorkerAnswer{});
    // The watcher is not counted in `open`, so a long poll takes none of the pool's places. After
    // a failure it is dropped, and the next watch connects anew.
    if (!watcher) watcher = std::make_shared<Connection>(strand);
    exchange(watcher, std::move(call),
             [self = shared_from_this(), done = std::move(done)](WorkerAnswer a, bool keep) {
               if (!keep) self->watcher.reset();
               done(std::move(a));
             });
  }

  // One request and its answer on `c`, connecting it first when it is new. `finished` gets the
  // answer and whether the connection may be used again.
  template <class Finished>
  void exchange(const std::shared_ptr<Connection>& c, WorkerCall call, Finished finished) {
    if (call.gone && call.gone->load()) {
      WorkerAnswer dropped;
      dropped.abandoned = true;
      // Nothing was sent, so the connection can be kept, even one that is not connected yet: its
      // next exchange connects it.
      return finished(std::move(dropped), true);
    }
    auto req = std::make_shared<http::request<http::string_body>>(
        call.method == "POST" ? http::verb::post : http::verb::get, call.target, 11);
    req->set(http::field::host, "worker");
    req->set(kWorkerSecretHeader, secret);
    if (call.method == "POST") {
      req->set(http::field::content_type, "application/json");
      req->body() = std::move(call.body);
    }
    req->keep_alive(true);
    req->prepare_payload();
    // Set once for the whole exchange: connecting, writing and reading share this time. Time spent
    // in the queue does not count.
    c->stream.expires_after(call.timeout);
    // The handlers hold the request because async_write only refers to it and it must live until
    // the write is done.
    auto send = [self = shared_from_this(), c, req, finished]() mutable {
      http::async_write(c->stream, *req,
                        [self, c, req, finished](beast::error_code ec, size_t) mutable {
                          if (ec) return finished(WorkerAnswer{}, false);
                          self->readAnswer(c, std::move(finished));
                        });
    };
    if (c->connected) return send();
    c->stream.async_connect(endpoint, [c, send, finished](beast::error_code ec) mutable {
      if (ec) return finished(WorkerAnswer{}, false);
      c->connected = true;
      send();
    });
  }

  template <class Finished>
  void readAnswer(const std::shared_ptr<Connection>& c, Finished finished) {
    auto parser = std::make_shared<http::response_parser<http::string_body>>();
    // Beast's default limit for a response body is far below 512 MiB, and a large file would fail
    // with it.
    parser->body_limit(kLargestAnswer);
    http::async_read(c->stream, c->buffer, *parser,
                     [c, parser, finished](beast::error_code ec, size_t) mutable {
                       if (ec) return finished(WorkerAnswer{}, false);
                       // The deadline belonged to this exchange and must not carry over to a
                       // connection at rest.
                       c->stream.expires_never();
                       auto& msg = parser->get();
                       WorkerAnswer a;
                       a.reached = true;
                       a.status = static_cast<int>(msg.result_int());
                       a.contentType = std::string(msg[http::field::content_type]);
                       a.disposition = std::string(msg[http::field::content_disposition]);
                       const auto shown = msg[kStateVersionHeader];
                       a.stateVersion = versionOf({shown.data(), shown.size()});
                       // False when the worker's answer asks to close the connection, which is
                       // then not reused.
                       const bool keep = msg.keep_alive();
                       a.body = std::move(msg.body());
                       finished(std::move(a), keep);
                     });
  }

  void close() {
    // Set before any callback runs, so that a request made from one is answered at once instead of
    // opening a connection.
    closed = true;
    beast::error_code ignored;
    for (const auto& c : idle) c->stream.socket().close(ignored);
    idle.clear();
    if (watcher) watcher->stream.socket().close(ignored);
    std::deque<Waiting> waiting;
    // Swapped out so that the callbacks cannot change the queue while it is walked.
    waiting.swap(queue);
    for (Waiting& w : waiting) w.done(WorkerAnswer{});
  }

  net::strand<net::io_context::executor_type> strand;
  const local::endpoint endpoint;
  const std::string secret;
  std::vector<std::shared_ptr<Connection>> idle;
  int open = 0;
  std::deque<Waiting> queue;
  std::shared_ptr<Connection> watcher;
  bool closed = false;
};

WorkerLink::WorkerLink(net::io_context& io, std::string socketPath, std::string secret)
    : impl_(std::make_shared<Impl>(io, std::move(socketPath), std::move(secret))) {}

WorkerLink::~WorkerLink() {
  // Only posts the closing and does not wait for it; the posted handler keeps the Impl alive until
  // it has run.
  close();
}

void WorkerLink::request(WorkerCall call, Done done) {
  net::post(impl_->strand,
            [impl = impl_, call = std::move(call), done = std::move(done)]() mutable {
              impl->request(std::move(call), std::move(done));
            });
}

WorkerAnswer WorkerLink::requestNow(WorkerCall call) {
  // Shared with the callback, so that an answer arriving after this function gave up still has a
  // promise to go to.
  auto promise = std::make_shared<std::promise<WorkerAnswer>>();
  std::future<WorkerAnswer> answer = promise->get_future();
  // A second longer than the exchange may take, 31 s for the default 30 s, so that its own timeout
  // normally reports first. Waiting in the queue uses up this time too.
  const auto wait = call.timeout + std::chrono::seconds(1);
  request(std::move(call), [promise](WorkerAnswer a) { promise->set_value(std::move(a)); });
  if (answer.wait_for(wait) != std::future_status::ready) return WorkerAnswer{};
  return answer.get();
}

void WorkerLink::watch(WorkerCall call, Done done) {
  net::post(impl_->strand,
            [impl = impl_, call = std::move(call), done = std::move(done)]() mutable {
              impl->watch(std::move(call), std::move(done));
            });
}

void WorkerLink::close() {
  net::post(impl_->strand, [impl = impl_] { impl->close(); });
}

}  // namespace host
