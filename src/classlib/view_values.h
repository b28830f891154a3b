// Values of a browse view's statements: a field's value as the database holds it, and the SQL
// literal of such a value.
#pragma once

#include <string>

#include "db/table.h"

namespace classlib {

// A field's value as the database holds it, for comparisons with the values a statement
// returns: texts without trailing blanks, dates as YYYYMMDD numbers, other numbers in their
// shortest exact form.
std::string sqlValue(const db::Table& t, int column);
// Whether a column compares as a number in SQL (every type but texts).
bool numericColumn(const db::Table& t, int column);
// `value` (a text, or a number in decimal) as an SQL literal: texts through db::sqlLiteral,
// numbers re-written from the number they read as, so that nothing else reaches the statement.
std::string sqlLiteralOf(const std::string& value, bool numeric);

}  // namespace classlib
