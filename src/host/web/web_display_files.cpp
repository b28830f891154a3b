/*
 * Offered files are kept in one map from random token to host path, browser-facing name and media
 * type. offer() checks the path, fills the entry and hands back only its public part; find() later
 * turns a token into the whole entry for serving. One mutex guards the map, so both may be called
 * from different threads.
 */
#include "host/web/web_display_files.h"

#include <array>
#include <filesystem>
#include <random>

#include "runtime/text.h"

namespace host {

namespace {

// 128 random bits as hex. std::random_device reads the kernel's random source on Linux, so
// tokens cannot be guessed from earlier ones.
std::string randomToken() {
  std::random_device source;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 4; ++i) {
    uint32_t bits = source();
    // The lowest four bits go first: a draw of 0x1A appends "a1" and then six zeros. Four draws of
    // eight digits make 32 characters.
    for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) token += kHex[bits & 0xF];
  }
  return token;
}

}  // namespace

std::string mediaType(std::string_view fileName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
      {".pdf", "application/pdf"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".txt", "text/plain; charset=utf-8"},
      {".log", "text/plain; charset=utf-8"},
      {".csv", "text/csv; charset=utf-8"},
      {".json", "application/json"},
      {".wmf", "image/wmf"},
      {".xls", "application/vnd.ms-excel"},
      {".zip", "application/zip"},
  }};
  // extension() gives only the last suffix with its dot, so "list.csv.zip" is looked up as ".zip";
  // a name without one falls through to the default.
  const std::string ext = rt::lower(std::filesystem::path(fileName).extension().string());
  for (const auto& [suffix, type] : kTypes)
    if (ext == suffix) return std::string(type);
  return "application/octet-stream";
}

std::optional<OfferedFile> FileOffers::offer(std::string_view path) {
  std::error_code ec;
  const std::filesystem::path file(path);
  // With an error code passed in, a path that cannot be examined counts as no file instead of
  // throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  Entry e;
  e.path = std::string(path);
  e.offer.name = file.filename().string();
  e.offer.mime = mediaType(e.offer.name);
  std::lock_guard lock(mutex_);
  // The check and the insertion share one lock, so no other offer can take the token in between.
  // Offering the same path twice gives two tokens.
  do e.offer.token = randomToken();
  while (byToken_.count(e.offer.token));
  byToken_.emplace(e.offer.token, e);
  return e.offer;
}

std::optional<FileOffers::Entry> FileOffers::find(std::string_view token) const {
  std::lock_guard lock(mutex_);
  const auto it = byToken_.find(token);
  if (it == byToken_.end()) return std::nullopt;
  return it->second;
}

}  // namespace host
