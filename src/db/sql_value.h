// Values bound to the placeholders $1, $2... of a statement handed to a table (Table::sql). A
// bound value never becomes part of the statement's text: whatever it holds, it is one value,
// and a statement keeps one shape (prepared once per session) whatever values it runs with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct SqlValue {
  enum class Kind : uint8_t { Text, Integer, Real };
  Kind kind = Kind::Text;
  std::string text;
  long long integer = 0;
  double real = 0;

  // A text as a literal of it would mean: without trailing blanks (texts are stored and
  // compared without them), ending at its first zero byte.
  static SqlValue ofText(std::string_view v);
  // A whole number within 64 bits is bound as an integer, any other as a real, as the
  // database would read the number written out.
  static SqlValue ofNumber(double v);
};

// A statement with the values of its placeholders.
struct BoundStatement {
  std::string text;
  std::vector<SqlValue> values;
};

// A number written in decimal (" +12", "-1.5") as a value; what is not a number reads as 0.
SqlValue numberValue(std::string_view decimal);

// The statement with each placeholder written as its value's literal, for messages, tests and
// fingerprints of a statement with its values: never handed to a database.
std::string statementWithValues(std::string_view statement, const std::vector<SqlValue>& values);

}  // namespace db
