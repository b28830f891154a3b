/*
 * Looks up embedded files by their exact path and derives a media type from the end of the name,
 * with a generic binary type for endings it does not list.
 */
#include "host/web/static_files.h"

#include <array>
#include <utility>

namespace host {

const StaticFile* findStaticFile(std::string_view path) {
  for (const StaticFile& f : staticFiles())
    if (f.path == path) return &f;
  return nullptr;
}

std::string staticMediaType(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
  }};
  // Compares case-sensitively against the end of the path: "app.js.map" gets the .map type, while
  // "logo.PNG" falls through to the default.
  for (const auto& [suffix, type] : kTypes)
    if (path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix)
      return std::string(type);
  return "application/octet-stream";
}

}  // namespace host
