/*
 * Reads and writes a text file line by line through one stream, with the caller's field as the
 * record. create() and open() first close what was open, and add() and next() answer BadRequest
 * until one of them has succeeded.
 */
#include "db/file_table.h"

#include <cstring>

namespace db {

Status FileTable::create(const std::string& path) {
  close();
  path_ = path;
  file_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file_) return Status(Code::SqlError, "cannot create " + path + ": " + std::strerror(errno));
  return Status::OK();
}

Status FileTable::open(const std::string& path) {
  close();
  path_ = path;
  file_.open(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file_) return Status(Code::NotFound, "cannot open " + path + ": " + std::strerror(errno));
  return Status::OK();
}

Status FileTable::add() {
  if (!file_.is_open()) return Status(Code::BadRequest, "the file table is not open");
  std::string line(field_.clipped());
  for (char& ch : line)
    if (ch == '\n' || ch == '\r') ch = ' ';
  // Reading and writing share one file position, so a record added after some reads must first
  // move to the end or it would overwrite lines.
  file_.seekp(0, std::ios::end);
  file_ << line << '\n';
  file_.flush();
  if (!file_) return Status(Code::SqlError, "cannot write " + path_ + ": " + std::strerror(errno));
  return Status::OK();
}

Status FileTable::next() {
  if (!file_.is_open()) return Status(Code::BadRequest, "the file table is not open");
  std::string line;
  if (!std::getline(file_, line)) {
    // Reaching the end sets the stream's fail state, which would make a later add() fail.
    file_.clear();
    return Status(Code::EndOfData, "end of " + path_);
  }
  // The file is opened in binary, so a line ending in CR LF still carries its CR here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  field_.assign(line, width_);
  return Status::OK();
}

void FileTable::close() {
  if (file_.is_open()) file_.close();
  // A failed open leaves the fail state set though no file is open, so it is cleared in either
  // case.
  file_.clear();
}

}  // namespace db
