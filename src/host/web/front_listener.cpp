/*
 * Accepts connections, counts them per address and in total, and speaks HTTP on each one for a
 * FrontHandler. A request's head is read first, then the handler may refuse it, take it over as a
 * WebSocket or set its body limit, and only then is the body read and the request served. The
 * answer is written back on the connection's strand, after which the next request is read or the
 * connection closed. Pending callbacks hold shared pointers to the listener's state and to the
 * connections, which keeps them alive; the handler is held by reference and must outlive them.
 */
#include "host/web/front_listener.h"

#include <sys/socket.h>

#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <cerrno>
#include <limits>

#include "host/common/log.h"
#include "host/web/front_beast.h"

namespace host {

using namespace front;

namespace front {

// Checks and counts under one lock, so two connections arriving together cannot both take the last
// place. The ticket gives the place back through release.
std::unique_ptr<ConnectionCounts::Ticket> ConnectionCounts::take(const std::string& address) {
  {
    std::lock_guard lock(mutex_);
    int& mine = byAddress_[address];
    if (mine >= limits_.perAddress || total_ >= limits_.total) {
      // Looking the address up created an entry of zero; it is removed again so that refused
      // addresses do not pile up in the map.
      if (mine == 0) byAddress_.erase(address);
      return nullptr;
    }
    ++mine;
    ++total_;
  }
  return std::make_unique<Ticket>(shared_from_this(), address);
}

void ConnectionCounts::release(const std::string& address) {
  std::lock_guard lock(mutex_);
  --total_;
  // The entry goes with the address's last connection, so the map holds only addresses that are
  // connected.
  if (const auto it = byAddress_.find(address); it != byAddress_.end() && --it->second <= 0)
    byAddress_.erase(it);
}

}  // namespace front

namespace {

// Every answer says this, whatever it is.
void standardHeaders(http::response<http::string_body>& msg) {
  msg.set("X-Content-Type-Options", "nosniff");
  msg.set("Referrer-Policy", "no-referrer");
  msg.set("X-Frame-Options", "DENY");
  msg.set(http::field::cache_control, "no-store");
}

// Copies the strings, since the parser's message is replaced for the next request. The body and
// the gone flag are filled in later, by onBody and dispatch.
HttpRequest headOf(const Request& msg, const std::string& address) {
  HttpRequest head;
  head.method = std::string(msg.method_string());
  head.target = std::string(msg.target());
  for (const auto& field : msg)
    head.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  head.remoteAddress = address;
  return head;
}

// The text is not escaped, so it must hold no quote, backslash or control character.
HttpResponse plainError(int status, const char* text) {
  HttpResponse r;
  r.status = status;
  r.contentType = "application/json; charset=utf-8";
  r.body = std::string("{\"error\":\"") + text + "\"}";
  return r;
}

// One client connection: request after request (keep-alive), each read against its deadlines,
// served by the handler while the connection only watches for the client going away.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(tcp::socket socket, std::unique_ptr<ConnectionCounts::Ticket> ticket,
                 FrontHandler& handler, const FrontLimits& limits)
      : stream_(std::move(socket)),
        ticket_(std::move(ticket)),
        handler_(handler),
        limits_(limits) {}

  // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
  // object.
  void start() { readHeader(); }

 private:
  void readHeader() {
    answered_ = false;
    // A parser serves a single message, so each request gets a new one. The buffer is kept, as it
    // may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.headerBytes));
    // The body's limit is the handler's, set once the head is in: an announced length is
    // judged there, after the Host and the origin.
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    // The whole head within its time, however slowly it trickles in.
    stream_.expires_after(limits_.headerTime);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->onHeader(ec); });
  }

  void onHeader(beast::error_code ec) {
    if (ec == http::error::header_limit)
      return finish(plainError(431, "Encabezados demasiado grandes"), false);
    // The client has gone or ran out of time, so the connection closes without an answer.
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == net::error::operation_aborted || ec == net::error::connection_reset ||
        ec == net::error::eof)
      return close();
    if (ec) return finish(plainError(400, "Solicitud no válida"), false);
    Request& msg = parser_->get();
    head_ = headOf(msg, ticket_->address());
    keepAlive_ = msg.keep_alive();
    HttpResponse refusal;
    // Refusals from here on end the connection, because a body may still be unread.
    if (handler_.refused(head_, refusal)) return finish(std::move(refusal), false);
    if (boost::beast::websocket::is_upgrade(msg)) return upgrade();
    // A request without a body is complete with its head and skips the body's limit and deadline.
    if (parser_->is_done()) return dispatch();
    parser_->body_limit(handler_.bodyLimit(head_));
    stream_.expires_after(limits_.bodyTime);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code e, size_t) { self->onBody(e); });
  }

  void onBody(beast::error_code ec) {
    if (ec == http::error::body_limit)
      return finish(plainError(413, "La solicitud es demasiado grande."), false);
    if (ec) return close();
    head_.body = std::move(parser_->get().body());
    dispatch();
  }

  void upgrade() {
    HttpResponse refusal;
    std::optional<FrontHandler::Accepted> accepted = handler_.upgrade(head_, refusal);
    if (!accepted) return finish(std::move(refusal), false);
    // Clears the header deadline before the stream is handed over.
    stream_.expires_never();
    // The stream and the ticket leave this object, so nothing may use them here afterwards. With
    // the ticket the connection keeps its place in the counts.
    openPushSocket(std::move(stream_), parser_->release(), std::move(*accepted), std::move(ticket_),
                   limits_);
  }

  void dispatch() {
    // The handler may take as long as it needs: no deadline runs until the answer is written.
    stream_.expires_never();
    // Each request gets its own flag, shared with the handler through the head, so that a late
    // look at an old flag says nothing about the next request.
    auto gone = std::make_shared<std::atomic<bool>>(false);
    gone_ = gone;
    head_.gone = gone;
    watchGone();
    handler_.serve(std::move(head_), [self = shared_from_this()](HttpResponse res) {
      // The handler may answer from another thread; posting brings the answer back to the
      // connection's strand, where its state is used without a lock.
      net::post(self->stream_.get_executor(),
                [self, res = std::move(res)]() mutable { self->finish(std::move(res), true); });
    });
  }

  // While the handler works the socket is only watched: a client that hangs up marks its
  // request gone, so that queued work for it is dropped.
  void watchGone() {
    stream_.socket().async_wait(
        tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
          // The wait may have completed just before finish cancelled it; once the request is
          // answered its result no longer matters.
          if (ec || self->answered_) return;
          char c;
          // Peeking leaves the byte in the socket for the parser, and MSG_DONTWAIT keeps the call
          // from blocking the strand. A result of 0 means that the client closed its side; EAGAIN
          // or EINTR means nothing is known yet, so the watch starts again.
          const ssize_t n =
              ::recv(self->stream_.socket().native_handle(), &c, 1, MSG_PEEK | MSG_DONTWAIT);
          if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            if (self->gone_) self->gone_->store(true);
          } else if (n < 0) {
            self->watchGone();
          }
          // n > 0: the next request is already there; it waits in the socket.
        });
  }

  void finish(HttpResponse res, bool mayKeep) {
    if (answered_) return;
    answered_ = true;
    beast::error_code ignored;
    // This cancels every pending operation on the socket, so it must come before the write below
    // starts.
    stream_.socket().cancel(ignored);  // the watch for the client going away
    // Shared because async_write only refers to the message; the callback's copy of the pointer
    // keeps it alive until the write is done. 11 stands for HTTP/1.1.
    auto msg = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(res.status), 11);
    standardHeaders(*msg);
    if (!res.contentType.empty()) msg->set(http::field::content_type, res.contentType);
    // set replaces a header of the same name, so the handler's value wins over a standard one.
    for (auto& [name, value] : res.headers) msg->set(name, value);
    msg->body() = std::move(res.body);
    const bool keep = mayKeep && keepAlive_;
    msg->keep_alive(keep);
    // Derives Content-Length from the body, so the body must be in place first.
    msg->prepare_payload();
    stream_.expires_after(limits_.writeTime);
    http::async_write(stream_, *msg,
                      [self = shared_from_this(), msg, keep](beast::error_code ec, size_t) {
                        if (ec) return self->close();
                        if (!keep) return self->lingerClose();
                        self->gone_.reset();
                        self->readHeader();
                      });
  }

  // After an answer that ends the connection: what the client still sends (a body refused
  // unread) is read and dropped for a moment, so that closing does not reset the connection
  // before the client has read the answer.
  void lingerClose() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Set once for the whole drain: the reads do not renew it, so a client that keeps sending gets
    // two seconds in all.
    stream_.expires_after(std::chrono::seconds(2));
    drain();
  }

  void drain() {
    // Stops after more than 1 MiB (1048576 bytes). The check comes before each read of at most
    // 4096 bytes, so the total can pass the limit by one read.
    if (drained_ > (1u << 20)) return close();
    stream_.async_read_some(net::buffer(discard_),
                            [self = shared_from_this()](beast::error_code ec, size_t n) {
                              self->drained_ += n;
                              if (ec) return self->close();
                              self->drain();
                            });
  }

  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  std::unique_ptr<ConnectionCounts::Ticket> ticket_;
  FrontHandler& handler_;
  const FrontLimits limits_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  HttpRequest head_;
  bool keepAlive_ = false;
  bool answered_ = false;  // the current request's answer is on its way
  std::shared_ptr<std::atomic<bool>> gone_;
  std::array<char, 4096> discard_;
  size_t drained_ = 0;
};

}  // namespace

// Accepting, retrying and stopping run on the acceptor's strand and so need no lock. The state is
// shared because callbacks can still be pending when the FrontListener is destroyed.
struct FrontListener::Impl : std::enable_shared_from_this<FrontListener::Impl> {
  Impl(net::io_context& io, FrontHandler& h, FrontLimits l)
      : io(io),
        handler(h),
        limits(l),
        acceptor(net::make_strand(io)),
        retry(acceptor.get_executor()),
        counts(std::make_shared<ConnectionCounts>(l)) {}

  void accept() {
    // Each accepted socket gets a strand of its own, so connections can run in parallel while the
    // callbacks of one never overlap.
    acceptor.async_accept(net::make_strand(io),
                          [self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
                            if (ec == net::error::operation_aborted || !self->acceptor.is_open())
                              return;
                            if (ec) {
                              // Out of descriptors, most likely: wait a moment rather than spin.
                              self->retry.expires_after(std::chrono::milliseconds(50));
                              self->retry.async_wait([self](beast::error_code e) {
                                if (!e) self->accept();
                              });
                              return;
                            }
                            self->admit(std::move(socket));
                            self->accept();
                          });
  }

  void admit(tcp::socket socket) {
    beast::error_code ec;
    const tcp::endpoint peer = socket.remote_endpoint(ec);
    // The peer can be gone already; returning destroys the socket, which closes it.
    if (ec) return;
    std::unique_ptr<ConnectionCounts::Ticket> ticket = counts->take(peer.address().to_string());
    if (!ticket) return;  // closed at once: that address has its share
    socket.set_option(tcp::no_delay(true), ec);
    std::make_shared<HttpConnection>(std::move(socket), std::move(ticket), handler, limits)
        ->start();
  }

  net::io_context& io;
  FrontHandler& handler;
  const FrontLimits limits;
  tcp::acceptor acceptor;
  net::steady_timer retry;
  std::shared_ptr<ConnectionCounts> counts;
};

FrontListener::FrontListener(net::io_context& io, FrontHandler& handler, FrontLimits limits)
    : impl_(std::make_shared<Impl>(io, handler, limits)) {}

FrontListener::~FrontListener() {
  stop();
}

// Answers the port actually bound, so port 0 yields the one the system chose, or -1 on failure.
// Apart from "localhost", the host must be a numeric address, as names are not looked up. Call it
// before start, since it uses the acceptor outside its strand.
int FrontListener::bind(const std::string& host, int port) {
  beast::error_code ec;
  const net::ip::address address =
      net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
  if (ec) return -1;
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
  tcp::acceptor& a = impl_->acceptor;
  a.open(endpoint.protocol(), ec);
  if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (!ec) a.listen(SOMAXCONN, ec);
  if (ec) {
    // Closing lets bind be called again with another address or port.
    a.close(ec);
    return -1;
  }
  return a.local_endpoint().port();
}

void FrontListener::start() {
  net::post(impl_->acceptor.get_executor(), [impl = impl_] { impl->accept(); });
}

// Only posts the request and returns at once. It ends accepting and a pending retry; connections
// already open go on.
void FrontListener::stop() {
  net::post(impl_->acceptor.get_executor(), [impl = impl_] {
    beast::error_code ec;
    impl->acceptor.close(ec);
    impl->retry.cancel();
  });
}

}  // namespace host
