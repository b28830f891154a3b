// Small pieces the front and the worker share on the HTTP side.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "host/web/http_message.h"

namespace host {

inline constexpr const char* kJsonType = "application/json; charset=utf-8";

// Answers `body` as JSON with `status`.
void answerJson(HttpResponse& res, int status, const nlohmann::json& body);
// Answers JSON text written already (as wireText writes it) with `status`.
void answerJsonText(HttpResponse& res, int status, std::string body);
// {"error": text}.
void answerError(HttpResponse& res, int status, const std::string& text);

// A request body as a JSON object; nullopt when it is not one.
std::optional<nlohmann::json> jsonObject(std::string_view body);

// A "Content-Disposition" value for a file name of any characters: inline, with the name
// percent-encoded (RFC 5987), so that no quote or line break of a name reaches a header.
std::string inlineDisposition(std::string_view fileName);

// The value of one cookie in a "Cookie" header; "" when it is not there.
std::string cookieValue(std::string_view header, std::string_view name);

}  // namespace host
