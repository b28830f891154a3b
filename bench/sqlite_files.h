// A benchmark's SQLite database on disk is three files: the database, its write-ahead log and
// the log's shared-memory index. A benchmark removes all three when it ends; one that still has
// the database open closes it first, or SQLite would keep the log and its index to itself.
#pragma once

#include <filesystem>
#include <string>

namespace benchfiles {

inline void removeSqliteFiles(const std::string& path) {
  std::error_code ec;  // a file that is not there is what we want
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
}

}  // namespace benchfiles
