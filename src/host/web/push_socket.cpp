// The front's WebSockets: after the handshake the front pushes texts and the browser sends
// nothing that matters (what it sends is read and dropped, so that pings and the close are
// seen). A message on its way is followed only by the newest one pushed meanwhile.
#include <boost/beast/websocket.hpp>
#include <deque>

#include "host/web/front_beast.h"

namespace host::front {

namespace {

namespace websocket = boost::beast::websocket;

// Pushes and closes are posted to the stream's executor, where the completion handlers run too, so
// the write state is handled in one place. Each pending operation holds a shared_ptr to the
// socket: it lives as long as an operation or an outside holder of the sink does.
class PushSocket : public PushSink, public std::enable_shared_from_this<PushSocket> {
 public:
  PushSocket(beast::tcp_stream stream, std::unique_ptr<ConnectionCounts::Ticket> ticket)
      : ws_(std::move(stream)), ticket_(std::move(ticket)) {}

  void start(Request request, FrontHandler::Accepted accepted, const FrontLimits& limits) {
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = limits.headerTime;
    // Half of it without a word from the browser and it is pinged; all of it, and it is gone.
    timeout.idle_timeout = std::chrono::seconds(60);
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    // A larger message from the browser fails the read, which ends in gone().
    ws_.read_message_max(4096);
    const std::string protocol = accepted.protocol;
    ws_.set_option(websocket::stream_base::decorator([protocol](websocket::response_type& res) {
      if (!protocol.empty()) res.set(http::field::sec_websocket_protocol, protocol);
      res.set("X-Content-Type-Options", "nosniff");
      res.set(http::field::cache_control, "no-store");
    }));
    ws_.text(true);
    // async_accept keeps a reference to the request, so the handler shares ownership of it until
    // the handshake is done.
    auto req = std::make_shared<Request>(std::move(request));
    ws_.async_accept(*req, [self = shared_from_this(), req,
                            opened = std::move(accepted.opened)](beast::error_code ec) {
      if (ec) return self->gone();
      // Set before `opened` runs, since a push is dropped while the socket is not open.
      self->open_ = true;
      self->read();
      if (opened) opened(self);
    });
  }

  void push(std::string text) override {
    net::post(ws_.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
      if (!self->open_ || self->closing_) return;
      // With A on its way, pushing B and then C leaves C alone in pending_; C goes out once A is
      // written.
      if (self->writing_) {
        self->pending_ = std::move(text);
        return;
      }
      self->write(std::move(text));
    });
  }

  void close() override {
    net::post(ws_.get_executor(), [self = shared_from_this()] {
      if (!self->open_ || self->closing_) return;
      // From here on new pushes are dropped. With a write under way the close frame is left to its
      // handler.
      self->closing_ = true;
      if (!self->writing_) self->sendClose();
    });
  }

  bool open() const override { return open_; }

 private:
  void write(std::string text) {
    writing_ = true;
    // The buffer passed to async_write only points at the text, so it stays in a member until the
    // handler runs. Beast allows one write at a time, which writing_ ensures.
    current_ = std::move(text);
    ws_.async_write(net::buffer(current_),
                    [self = shared_from_this()](beast::error_code ec, size_t) {
                      self->writing_ = false;
                      if (ec) return self->gone();
                      // Tested before pending_: a text still waiting when close() was called is
                      // not sent.
                      if (self->closing_) return self->sendClose();
                      if (self->pending_) {
                        std::string next = std::move(*self->pending_);
                        // Moving the string out leaves the optional engaged; without the reset the
                        // same slot would be sent again.
                        self->pending_.reset();
                        self->write(std::move(next));
                      }
                    });
  }

  void sendClose() {
    ws_.async_close(websocket::close_code::normal,
                    [self = shared_from_this()](beast::error_code) { self->gone(); });
  }

  // Beast handles pings, pongs and the close frame inside a read, so one is kept pending until an
  // error ends the loop.
  void read() {
    ws_.async_read(readBuffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return self->gone();
      self->readBuffer_.consume(self->readBuffer_.size());
      self->read();
    });
  }

  // Starts nothing new, so the handlers let go of the socket as their operations finish. May run
  // more than once, as a failed read and a failed write both lead here.
  void gone() {
    open_ = false;
    pending_.reset();
  }

  websocket::stream<beast::tcp_stream> ws_;
  std::unique_ptr<ConnectionCounts::Ticket> ticket_;
  beast::flat_buffer readBuffer_;
  std::string current_;
  std::optional<std::string> pending_;
  // Atomic because open() reads it from any thread.
  std::atomic<bool> open_{false};
  bool writing_ = false, closing_ = false;
};

}  // namespace

void openPushSocket(beast::tcp_stream stream, Request request, FrontHandler::Accepted accepted,
                    std::unique_ptr<ConnectionCounts::Ticket> ticket, const FrontLimits& limits) {
  // This pointer ends with the function; the handler of the accept keeps the socket alive after
  // it.
  auto socket = std::make_shared<PushSocket>(std::move(stream), std::move(ticket));
  socket->start(std::move(request), std::move(accepted), limits);
}

}  // namespace host::front
