// The answer of every table operation: a code and, on failure, a text that says what went
// wrong (for a driver error, the driver's own text). Nothing throws past the table layer.
#pragma once

#include <string>
#include <utility>

namespace db {

enum class Code {
  Ok,
  NotFound,      // no row with that key
  EndOfData,     // a positioned read ran past the last (or first) row
  DuplicateKey,  // a unique key already holds the values
  LockTimeout,   // another writer held the tables longer than the wait
  SqlError,      // the database refused a statement
  NoConnection,  // no database open, or it could not be reached
  BadRequest,    // the call itself is wrong (unknown column, no row read to update...)
};

class Status {
 public:
  Status() = default;
  Status(Code code, std::string text) : code_(code), text_(std::move(text)) {}
  static Status OK() { return {}; }

  bool ok() const { return code_ == Code::Ok; }
  Code code() const { return code_; }
  const std::string& text() const { return text_; }
  // A short number for the error object and messages, stable across releases.
  int number() const { return static_cast<int>(code_); }

 private:
  Code code_ = Code::Ok;
  std::string text_;
};

const char* codeName(Code c);

}  // namespace db
