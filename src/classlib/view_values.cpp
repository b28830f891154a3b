#include "classlib/view_values.h"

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

db::SqlValue boundValue(const std::string& value, bool numeric) {
  return numeric ? db::numberValue(value) : db::SqlValue::ofText(value);
}

db::SqlValue sqlBoundValue(const db::Table& t, int column) {
  return boundValue(sqlValue(t, column), numericColumn(t, column));
}

std::string placeholder(std::vector<db::SqlValue>& values, db::SqlValue v) {
  values.push_back(std::move(v));
  return "$" + std::to_string(values.size());
}

}  // namespace classlib
