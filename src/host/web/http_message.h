// A request and its answer as the front's API and the worker's endpoints see them, apart from
// the library that reads and writes them on the wire. Header values stay exactly as they were
// sent: nothing is decoded.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

struct HttpRequest {
  std::string method;  // "GET", "POST"
  std::string target;  // as sent: path and query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;
  // Set once the client has closed its connection: work not started yet is not worth doing.
  std::shared_ptr<const std::atomic<bool>> gone;

  // The target up to its '?'.
  std::string_view path() const;
  // The first value of a header (names compared without case); "" when there is none.
  std::string header(std::string_view name) const;
  // A parameter of the query as it stands (no decoding); nullopt when it is not there.
  std::optional<std::string> param(std::string_view name) const;
  bool clientGone() const { return gone && gone->load(); }
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers;
  // Sets a header, replacing one of the same name.
  void setHeader(std::string_view name, std::string value);
  std::string header(std::string_view name) const;
};

// How an answer goes back to its connection; callable from any thread, once.
using HttpReply = std::function<void(HttpResponse)>;

}  // namespace host
