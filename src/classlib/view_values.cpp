#include "classlib/view_values.h"

#include <charconv>

#include "db/literal.h"
#include "runtime/date.h"
#include "runtime/expr/value.h"

namespace classlib {

std::string sqlValue(const db::Table& t, int column) {
  switch (t.fieldType(column)) {
    case db::Type::Text:
      return std::string(rt::clip(t.fieldText(column)));
    case db::Type::Date:
      return std::to_string(rt::yyyymmddOf(static_cast<rt::Date>(t.fieldNumber(column))));
    default:
      return rt::expr::numberText(t.fieldNumber(column));
  }
}

bool numericColumn(const db::Table& t, int column) {
  return t.fieldType(column) != db::Type::Text;
}

std::string sqlLiteralOf(const std::string& value, bool numeric) {
  if (!numeric) return db::sqlLiteral(value);
  double n = 0;
  const char* begin = value.data();
  const char* end = begin + value.size();
  while (begin < end && *begin == ' ') ++begin;
  if (begin < end && *begin == '+') ++begin;
  std::from_chars(begin, end, n);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, r.ptr);
}

}  // namespace classlib
