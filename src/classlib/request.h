// The request a caller hands a procedure and the response it answers (GLOBALREQUEST and
// GLOBALRESPONSE hold them as bytes, the way callers of other modules pass them). The enums are
// the one vocabulary; the byte constants below are the same values for code that works with
// the bytes.
#pragma once

#include <cstdint>

namespace classlib {

enum class Request : uint8_t {
  None = 0,  // a procedure clears GLOBALREQUEST once it has taken it
  Insert = 1,
  Change = 2,
  Delete = 3,
  Select = 4,  // choose a record and leave it in its table's buffer
  View = 6,    // show the record without saving
};

// Callers treat every answer other than Completed as not completed.
enum class Response : uint8_t {
  None = 0,
  Completed = 1,
  Cancelled = 2,
};

constexpr uint8_t byteOf(Request r) {
  return static_cast<uint8_t>(r);
}
constexpr uint8_t byteOf(Response r) {
  return static_cast<uint8_t>(r);
}

namespace request {
constexpr uint8_t kNone = byteOf(Request::None);
constexpr uint8_t kInsert = byteOf(Request::Insert);
constexpr uint8_t kChange = byteOf(Request::Change);
constexpr uint8_t kDelete = byteOf(Request::Delete);
constexpr uint8_t kSelect = byteOf(Request::Select);
constexpr uint8_t kView = byteOf(Request::View);
}  // namespace request
namespace response {
constexpr uint8_t kNone = byteOf(Response::None);
constexpr uint8_t kCompleted = byteOf(Response::Completed);
constexpr uint8_t kCancelled = byteOf(Response::Cancelled);
}  // namespace response

}  // namespace classlib
