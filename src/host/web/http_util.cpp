/*
 * Fills JSON answers and picks apart small pieces of HTTP text: a JSON body, a file name for a
 * header, a cookie. The answer helpers form a chain, error to JSON value to text, so status, body
 * and media type are set in one place.
 */
#include "host/web/http_util.h"

#include <cctype>

#include "host/protocol/protocol.h"

namespace host {

void answerJsonText(HttpResponse& res, int status, std::string body) {
  res.status = status;
  res.body = std::move(body);
  res.contentType = kJsonType;
}

void answerJson(HttpResponse& res, int status, const nlohmann::json& body) {
  answerJsonText(res, status, wireText(body));
}

void answerError(HttpResponse& res, int status, const std::string& text) {
  answerJson(res, status, {{"error", text}});
}

std::optional<nlohmann::json> jsonObject(std::string_view body) {
  // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

std::string inlineDisposition(std::string_view fileName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Unsigned, so that bytes above 127 index kHex correctly: "é" in UTF-8 becomes "%C3%A9".
  for (unsigned char c : fileName) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0xF];
    }
  }
  return "inline; filename*=UTF-8''" + encoded;
}

std::string cookieValue(std::string_view header, std::string_view name) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find(';', at);
    if (end == std::string_view::npos) end = header.size();
    std::string_view pair = header.substr(at, end - at);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    // The '=' right after the name keeps "sid" from matching "sid2=x"; the size test comes first
    // so that the index stays inside the pair.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
        pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
    at = end + 1;
  }
  return "";
}

}  // namespace host
