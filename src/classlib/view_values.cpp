/*
 * Turns a record's field into the text the database would give for it, then into a bound value,
 * with the column's type deciding whether it counts as a number.
 */
#include "classlib/view_values.h"

#include "runtime/date.h"
#include "runtime/expr/value.h"

namespace classlib {

std::string sqlValue(const db::Table& t, int column) {
  std::string out;
  sqlValueInto(t, column, out);
  return out;
}

void sqlValueInto(const db::Table& t, int column, std::string& out) {
  switch (t.fieldType(column)) {
    case db::Type::Text:
      out.assign(rt::clip(t.textField(column)->view()));
      break;
    case db::Type::Date:
      // The field's own number is converted first: 5 March 2024 becomes "20240305".
      out = std::to_string(rt::yyyymmddOf(static_cast<rt::Date>(t.fieldNumber(column))));
      break;
    default:
      out = rt::expr::numberText(t.fieldNumber(column));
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
  // The size is read after the push, so a list already holding two values answers "$3".
  return "$" + std::to_string(values.size());
}

}  // namespace classlib
