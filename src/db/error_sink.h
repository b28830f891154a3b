// What a table reports its failures through. The class library's error object is one; the
// table layer only keeps the pointer and never calls it.
#pragma once

namespace db {

class ErrorSink {
 public:
  virtual ~ErrorSink() = default;
};

}  // namespace db
