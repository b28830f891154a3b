/*
 * Gives each thread its own log buffer and its own file name inside one private folder that the
 * whole process shares.
 */
#include "gxdata/tables/rru.h"

#include <stdlib.h>

#include <atomic>
#include <filesystem>

namespace gxdata {

namespace {

// The process's private folder ("pavrq-XXXXXX", mode 0700), or "" when it cannot be made.
const std::string& privateFolder() {
  // The initialiser runs once, so a failure is remembered as well: after an empty result no later
  // call tries again.
  static const std::string folder = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "pavrq-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, which is why the pattern is a
    // modifiable string.
    if (!mkdtemp(pattern.data())) return std::string();
    return pattern;
  }();
  return folder;
}

}  // namespace

RRU_Table& RRU() {
  thread_local RRU_Table table;
  return table;
}

const std::string& RRU_fileName() {
  // The counter is shared and atomic, so the first thread to ask gets RRU-1.txt and the next
  // RRU-2.txt.
  static std::atomic<int> threads{0};
  thread_local const std::string name = [] {
    const std::string& folder = privateFolder();
    if (folder.empty()) return std::string();
    return (std::filesystem::path(folder) / ("RRU-" + std::to_string(++threads) + ".txt")).string();
  }();
  return name;
}

}  // namespace gxdata
