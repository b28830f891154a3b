// Files a procedure opens ("open this file" from the runtime) offered to the browser. Each file
// is registered under a random token; the browser asks for the token and the server serves the
// file it stands for. A path never leaves the host and never comes in from the browser.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "host/protocol/protocol.h"

namespace host {

class FileOffers {
 public:
  struct Entry {
    OfferedFile offer;  // token, name and media type, as the state shows them
    std::string path;   // what the server reads; host-side only
  };

  // Registers a readable regular file; nullopt when there is none at `path`.
  std::optional<OfferedFile> offer(std::string_view path);
  // The file behind a token; nullopt for any token not handed out.
  std::optional<Entry> find(std::string_view token) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> byToken_;
};

// The media type by the file name's extension; "application/octet-stream" when unknown.
std::string mediaType(std::string_view fileName);

}  // namespace host
