// The values of the expression language: a number (double) or a text. Each converts to the
// other the way the system converts them, so that a filter such as "RQU:ESTADO = 1" works on a
// text code and "LOC:EXIST > '0'" on a number.
#pragma once

#include <compare>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace rt::expr {

class Value {
 public:
  Value() : data_(0.0) {}
  Value(double number) : data_(number) {}  // NOLINT: numbers and texts convert to values
  Value(int number) : data_(static_cast<double>(number)) {}   // NOLINT
  Value(std::string text) : data_(std::move(text)) {}         // NOLINT
  Value(std::string_view text) : data_(std::string(text)) {}  // NOLINT
  Value(const char* text) : data_(std::string(text)) {}       // NOLINT

  bool isNumber() const { return std::holds_alternative<double>(data_); }
  bool isText() const { return !isNumber(); }

  // A text used as a number is its leading numeric part ("12abc" -> 12, "" -> 0).
  double number() const;
  // A number used as a text is its shortest decimal form (5 -> "5", 2.5 -> "2.5").
  std::string text() const;
  // Numbers are true when non-zero, texts when not blank.
  bool truthy() const;

  // Same kind and same content, trailing blanks included; not the system's comparison (that
  // is compare() below).
  friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

 private:
  std::variant<double, std::string> data_;
};

// The system's comparison: two numbers numerically; a number and a text numerically when the
// text is numeric, otherwise as texts; two texts as texts, case-sensitive, ignoring trailing
// blanks.
std::weak_ordering compare(const Value& a, const Value& b);

// True when the whole text, blanks around it aside, is a decimal number ("12", " -3.5 ").
bool isNumericText(std::string_view s);
// Leading numeric part of a text: blanks, an optional sign, digits, a point and digits.
double leadingNumber(std::string_view s);
// Shortest decimal text that reads back as the same number, never in exponent form.
std::string numberText(double n);

// For test diagnostics: numbers plain, texts in single quotes.
std::ostream& operator<<(std::ostream& out, const Value& v);

}  // namespace rt::expr
