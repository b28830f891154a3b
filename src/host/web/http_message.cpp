/*
 * Linear lookups over a request's target and over the header lists of requests and answers.
 * Headers sit in a vector in the order they were added, so a read gives the first match and
 * setHeader overwrites that one in place.
 */
#include "host/web/http_message.h"

#include <strings.h>

namespace host {

namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// The view points into `target`, so it holds only until that string changes or goes.
std::string_view HttpRequest::path() const {
  const std::string_view t = target;
  return t.substr(0, t.find('?'));
}

std::string HttpRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (sameName(n, name)) return v;
  return "";
}

std::optional<std::string> HttpRequest::param(std::string_view name) const {
  const size_t q = target.find('?');
  if (q == std::string::npos) return std::nullopt;
  std::string_view query = std::string_view(target).substr(q + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    // With no '&' left, npos as the length takes the rest: "a=1&b" yields "a=1", then "b".
    const std::string_view pair = query.substr(0, amp);
    const size_t eq = pair.find('=');
    // A name without '=' counts as present: "?x" gives "" for x, "?y=1" gives nullopt.
    if (pair.substr(0, eq) == name)
      return std::string(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

void HttpResponse::setHeader(std::string_view name, std::string value) {
  for (auto& [n, v] : headers)
    if (sameName(n, name)) {
      v = std::move(value);
      return;
    }
  headers.emplace_back(std::string(name), std::move(value));
}

std::string HttpResponse::header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (sameName(n, name)) return v;
  return "";
}

}  // namespace host
