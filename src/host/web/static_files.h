// The browser front end's files (everything under web/), built into the binary so that the
// server never reads a path that comes from a request: a request names a key of this table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct StaticFile {
  std::string_view path;  // relative to web/: "index.html", "app.js", "img/logo.svg"
  std::string_view content;
};

// Every embedded file, in path order (generated at build time).
const std::vector<StaticFile>& staticFiles();
// The file at `path`; nullptr when there is none.
const StaticFile* findStaticFile(std::string_view path);
// The media type by the extension.
std::string staticMediaType(std::string_view path);

}  // namespace host
