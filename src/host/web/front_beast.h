// What the front's HTTP connections and its WebSockets share inside the listener (Boost.Beast
// types; included by the listener's sources only).
#pragma once

#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "host/web/front_listener.h"

namespace host::front {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
using tcp = boost::asio::ip::tcp;
using Request = http::request<http::string_body>;

// How many connections each address holds, and all together.
class ConnectionCounts : public std::enable_shared_from_this<ConnectionCounts> {
 public:
  explicit ConnectionCounts(FrontLimits limits) : limits_(limits) {}

  // Held by a connection while it lives; gives its place back when destroyed.
  class Ticket {
   public:
    Ticket(std::shared_ptr<ConnectionCounts> counts, std::string address)
        : counts_(std::move(counts)), address_(std::move(address)) {}
    ~Ticket() { counts_->release(address_); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    const std::string& address() const { return address_; }

   private:
    std::shared_ptr<ConnectionCounts> counts_;
    std::string address_;
  };

  // Null when the address, or the front, has all the connections it may.
  std::unique_ptr<Ticket> take(const std::string& address);

 private:
  void release(const std::string& address);

  const FrontLimits limits_;
  std::mutex mutex_;
  std::map<std::string, int> byAddress_;
  int total_ = 0;
};

// Takes over a connection whose upgrade the handler accepted: the handshake, then the pushes.
void openPushSocket(beast::tcp_stream stream, Request request, FrontHandler::Accepted accepted,
                    std::unique_ptr<ConnectionCounts::Ticket> ticket, const FrontLimits& limits);

}  // namespace host::front
