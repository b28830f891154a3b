// The front's network side: one event loop for every connection, so that a client that waits,
// sends slowly or never finishes holds no thread. Each connection has a deadline for its
// request line and headers, one for its body and one for writing the answer; an address holds
// at most so many connections at once, and all of them together at most so many. A request is
// handed to the FrontHandler whole (its body read up to the limit the handler sets), and its
// answer goes back whenever the handler has it, from any thread. A WebSocket upgrade the handler
// accepts becomes a PushSink: the front pushes texts into it, the newest waiting behind the one
// on its way, so that a reader that does not read costs two messages at most.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/web/http_message.h"

namespace boost::asio {
class io_context;
}

namespace host {

class PushSink {
 public:
  virtual ~PushSink() = default;
  // Sends a text message (any thread). While one is on its way only the newest waits.
  virtual void push(std::string text) = 0;
  // Closes the socket after the message on its way (any thread).
  virtual void close() = 0;
  virtual bool open() const = 0;
};

struct FrontLimits {
  int perAddress = 256;                         // connections at once from one client address
  int total = 8192;                             // connections at once in all
  std::chrono::milliseconds headerTime{10000};  // request line and headers, from the first wait
  std::chrono::milliseconds bodyTime{10000};    // the body, once the headers are in
  std::chrono::milliseconds writeTime{30000};   // an answer, to a client that reads it
  size_t headerBytes = 8192;
};

class FrontHandler {
 public:
  virtual ~FrontHandler() = default;
  // Looked at with the request line and headers only, before any body is read: true, with the
  // answer in `refusal`, for a request that goes no further.
  virtual bool refused(const HttpRequest& head, HttpResponse& refusal) = 0;
  // The largest body the request may carry.
  virtual size_t bodyLimit(const HttpRequest& head) = 0;
  // The whole request; `reply` is called once, from any thread.
  virtual void serve(HttpRequest request, HttpReply reply) = 0;

  struct Accepted {
    std::string protocol;  // the subprotocol to answer ("" for none)
    std::function<void(std::shared_ptr<PushSink>)> opened;
  };
  // A WebSocket upgrade that passed refused(): nullopt with `refusal`, else what to do with the
  // socket once it is open.
  virtual std::optional<Accepted> upgrade(const HttpRequest& head, HttpResponse& refusal) = 0;
};

class FrontListener {
 public:
  FrontListener(boost::asio::io_context& io, FrontHandler& handler, FrontLimits limits);
  ~FrontListener();
  FrontListener(const FrontListener&) = delete;
  FrontListener& operator=(const FrontListener&) = delete;

  // Binds and listens (a queue of SOMAXCONN); the port, or -1.
  int bind(const std::string& host, int port);
  // Starts accepting; connections are served on the io_context's threads.
  void start();
  // Stops accepting (on any thread).
  void stop();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace host
