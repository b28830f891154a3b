// A file table: a plain text file with one record per line, over a record with one text field
// (the process log). Lines are written as they are; a record never holds a line break, so one
// written with breaks in it has them made blanks.
#pragma once

#include <fstream>
#include <string>

#include "db/status.h"
#include "runtime/text.h"

namespace db {

class FileTable {
 public:
  FileTable(rt::TextBase& field, size_t width) : field_(field), width_(width) {}

  // Creates (or empties) the file and opens it for writing.
  Status create(const std::string& path);
  // Opens an existing file for reading from its first line.
  Status open(const std::string& path);
  // Appends the record as a line.
  Status add();
  // Reads the next line into the record; EndOfData after the last.
  Status next();
  void close();
  const std::string& path() const { return path_; }

 private:
  rt::TextBase& field_;
  size_t width_;
  std::string path_;
  std::fstream file_;
};

}  // namespace db
