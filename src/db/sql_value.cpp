/*
 * Turns texts and numbers into tagged values for binding, and renders a statement with those
 * values written in; numberValue parses decimal text and leaves the choice of integer or real to
 * ofNumber.
 */
#include "db/sql_value.h"

#include <charconv>
#include <cmath>

#include "db/literal.h"
#include "runtime/text.h"

namespace db {

SqlValue SqlValue::ofText(std::string_view v) {
  // Cut before clipping, so blanks just ahead of the zero byte go too.
  if (auto nul = v.find('\0'); nul != std::string_view::npos) v = v.substr(0, nul);
  SqlValue out;
  out.text = std::string(rt::clip(v));
  return out;
}

SqlValue SqlValue::ofNumber(double v) {
  SqlValue out;
  // The limit sits just under 2^63, so the cast cannot overflow; NaN and infinities fall through
  // to Real.
  if (std::trunc(v) == v && std::fabs(v) < 9.2e18) {
    out.kind = Kind::Integer;
    out.integer = static_cast<long long>(v);
  } else {
    out.kind = Kind::Real;
    out.real = v;
  }
  return out;
}

SqlValue numberValue(std::string_view s) {
  const char* begin = s.data();
  const char* end = begin + s.size();
  while (begin < end && *begin == ' ') ++begin;
  // from_chars rejects a leading plus; on failure it leaves n at 0.
  if (begin < end && *begin == '+') ++begin;
  double n = 0;
  std::from_chars(begin, end, n);
  return SqlValue::ofNumber(n);
}

std::string statementWithValues(std::string_view s, const std::vector<SqlValue>& values) {
  std::string out;
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      // A doubled quote closes and reopens at once, so $1 inside a literal stays untouched.
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '$' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') {
      size_t n = 0, j = i + 1;
      for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) n = n * 10 + (s[j] - '0');
      // $0 or a number past the values is copied as written.
      if (n >= 1 && n <= values.size()) {
        const SqlValue& v = values[n - 1];
        char buf[64];
        if (v.kind == SqlValue::Kind::Text)
          out += sqlLiteral(v.text);
        else if (v.kind == SqlValue::Kind::Integer)
          out += std::to_string(v.integer);
        else
          out.append(buf, std::to_chars(buf, buf + sizeof buf, v.real).ptr);
        i = j - 1;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace db
