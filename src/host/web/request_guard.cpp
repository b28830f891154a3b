/*
 * Decides which Host values are answered and whether a POST's origin, content type and size are
 * acceptable. The constructor builds the list of hosts once, in lower case, and hostAllowed looks
 * for an exact match in it. The other checks are static and depend on their arguments alone.
 * FrontServer builds the guard after binding, because the entries carry the actual port.
 */
#include "host/web/request_guard.h"

#include <algorithm>
#include <cctype>

namespace host {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// "name:port" stays; "name" and "[::1]" get the port.
bool hasPort(std::string_view host) {
  // In "[::1]" the last colon has a ']' after it, so it belongs to the address; in "[::1]:80" it
  // follows the bracket and starts a port.
  const size_t colon = host.rfind(':');
  return colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos &&
         (host.front() != '[' || host.rfind(']') < colon);
}

}  // namespace

RequestGuard::RequestGuard(const std::string& listenHost, int port,
                           const std::vector<std::string>& names) {
  const std::string suffix = ":" + std::to_string(port);
  // An IPv6 address stands in brackets in a Host header: "::1" on port 8080 is listed as
  // "[::1]:8080".
  const std::string shown =
      listenHost.find(':') != std::string::npos ? "[" + listenHost + "]" : listenHost;
  std::vector<std::string> own = {lower(shown)};
  if (listenHost == "127.0.0.1" || listenHost == "::1" || listenHost == "localhost")
    own.push_back("localhost");
  for (const std::string& o : own) {
    hosts_.push_back(o + suffix);
    if (port == 80) hosts_.push_back(o);  // a browser leaves the default port out
  }
  for (const std::string& n : names) {
    if (n.empty()) continue;
    hosts_.push_back(lower(n));
    // On port 8080 "intranet" is listed bare and as "intranet:8080", while "intranet:9000" is
    // listed as it stands.
    if (!hasPort(n) && port != 80) hosts_.push_back(lower(n) + suffix);
  }
}

bool RequestGuard::hostAllowed(std::string_view host) const {
  const std::string wanted = lower(trimmed(host));
  return !wanted.empty() && std::find(hosts_.begin(), hosts_.end(), wanted) != hosts_.end();
}

bool RequestGuard::jsonBody(std::string_view contentType) {
  const size_t semicolon = contentType.find(';');
  return lower(trimmed(contentType.substr(0, semicolon))) == "application/json";
}

bool RequestGuard::sameOrigin(std::string_view origin, std::string_view fetchSite,
                              std::string_view host) {
  // An absent header passes and leaves the decision to the Origin.
  if (!fetchSite.empty() && lower(trimmed(fetchSite)) != "same-origin") return false;
  if (origin.empty()) return true;
  const std::string o = lower(trimmed(origin));
  const std::string h = lower(trimmed(host));
  return o == "http://" + h || o == "https://" + h;
}

size_t RequestGuard::bodyLimit(std::string_view path) {
  if (path == "/api/event") return kLargestBody;  // one event: a value typed, a key, a choice
  if (path == "/api/login" || path == "/api/start" || path == "/api/menu" || path == "/api/logout")
    return 2048;
  // A limit of 0 still lets a POST with an empty body through, since refused() compares with
  // "greater than".
  return 0;
}

std::vector<std::string> hostNames(std::string_view setting) {
  std::vector<std::string> names;
  std::string current;
  for (const char c : setting) {
    if (c == ',' || c == ' ' || c == '\t') {
      // Runs of separators give no empty names: "a, b" yields "a" and "b".
      if (!current.empty()) names.push_back(std::move(current));
      // A moved-from string has no specified content, so it is cleared before the next name.
      current.clear();
    } else {
      current += c;
    }
  }
  // The last name has no separator after it to push it.
  if (!current.empty()) names.push_back(current);
  return names;
}

}  // namespace host
