/*
 * Converts between numbers and decimal texts and compares values of either kind. leadingNumber()
 * and isNumericText() both rest on numberPrefix(), so they agree on what a number looks like, and
 * compare() uses them to decide whether a number and a text meet as numbers. Exponents are neither
 * read nor written.
 */
#include "runtime/expr/value.h"

#include <charconv>
#include <cmath>

#include "runtime/text.h"

namespace rt::expr {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of "[sign]digits[.digits]" at the start of s (0 when there is no digit).
size_t numberPrefix(std::string_view s) {
  // "-12.5kg" gives 5 and "5." gives 2; a lone sign or point gives 0.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;  // "5." still reads as 5
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  return digits == 0 ? 0 : i;
}

std::string_view skipBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

}  // namespace

double leadingNumber(std::string_view s) {
  s = skipBlanks(s);
  size_t n = numberPrefix(s);
  if (n == 0) return 0;
  std::string_view part = s.substr(0, n);
  bool negative = part.front() == '-';
  // from_chars does not accept a plus, so the sign is taken off and a minus applied at the end. At
  // least one digit remains, because numberPrefix() insisted on one.
  if (part.front() == '+' || part.front() == '-') part.remove_prefix(1);
  if (part.back() == '.') part.remove_suffix(1);
  double value = 0;
  // Must outlive the conversion: part may point into it. "-.5" is read as "0.5" and then negated.
  std::string buffer;
  if (part.front() == '.') {  // from_chars wants a digit before the point
    buffer = "0";
    buffer += part;
    part = buffer;
  }
  std::from_chars(part.data(), part.data() + part.size(), value);
  return negative ? -value : value;
}

bool isNumericText(std::string_view s) {
  s = clip(skipBlanks(s));
  size_t n = numberPrefix(s);
  // The number must fill the trimmed text: " 12 " qualifies, "12 abc" does not.
  return n != 0 && n == s.size();
}

std::string numberText(double n) {
  if (n == 0) return "0";  // also -0
  // The smallest double, 5e-324, takes 326 characters and also fits.
  char buffer[400];        // the fixed form of the largest double has 309 digits
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::fixed);
  if (error != std::errc()) return std::isnan(n) ? "nan" : "inf";
  return std::string(buffer, end);
}

double Value::number() const {
  if (isNumber()) return std::get<double>(data_);
  return leadingNumber(std::get<std::string>(data_));
}

std::string Value::text() const {
  if (isNumber()) return numberText(std::get<double>(data_));
  return std::get<std::string>(data_);
}

bool Value::truthy() const {
  if (isNumber()) return std::get<double>(data_) != 0;
  // The text "0" is true, unlike the number 0.
  return !clip(std::get<std::string>(data_)).empty();
}

namespace {

std::weak_ordering compareNumbers(double a, double b) {
  if (a < b) return std::weak_ordering::less;
  if (b < a) return std::weak_ordering::greater;
  return std::weak_ordering::equivalent;
}

}  // namespace

std::weak_ordering compare(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) return compareNumbers(a.number(), b.number());
  const Value& text = a.isText() ? a : b;
  bool mixed = a.isNumber() || b.isNumber();
  // 5 equals '05' as a number, but against 'abc' it is compared as the text "5".
  if (mixed && isNumericText(text.text())) return compareNumbers(a.number(), b.number());
  return compareText(a.text(), b.text());
}

std::ostream& operator<<(std::ostream& out, const Value& v) {
  if (v.isNumber()) return out << v.text();
  return out << '\'' << v.text() << '\'';
}

}  // namespace rt::expr
