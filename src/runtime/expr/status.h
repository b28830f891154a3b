// Expected failures of the expression evaluator: a code and a text, handed back instead of
// thrown. A Result<T> holds either the value or the status that explains why there is none.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace rt::expr {

enum class ErrorCode {
  Ok,
  Syntax,           // the text is not an expression; the message names the position
  UnknownName,      // no resolver knows the name
  UnknownFunction,  // a call to a function the evaluator does not have
  Arithmetic,       // division by zero
};

class Status {
 public:
  Status() = default;
  Status(ErrorCode code, std::string message) : code_(code), message_(std::move(message)) {}

  bool ok() const { return code_ == ErrorCode::Ok; }
  ErrorCode code() const { return code_; }
  const std::string& message() const { return message_; }
  // The same words as the table layer's status (db::Status::text).
  const std::string& text() const { return message_; }

 private:
  ErrorCode code_ = ErrorCode::Ok;
  std::string message_;
};

template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}           // NOLINT: a value converts to its result
  Result(Status failure) : state_(std::move(failure)) {}  // NOLINT

  bool ok() const { return std::holds_alternative<T>(state_); }
  // Calling value() on a failed result is a programmer error (std::bad_variant_access).
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }
  // The failure, or an ok status when there is a value.
  Status status() const { return ok() ? Status() : std::get<Status>(state_); }

 private:
  std::variant<T, Status> state_;
};

}  // namespace rt::expr
