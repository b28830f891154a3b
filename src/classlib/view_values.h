// Values of a browse view's statements: a field's value as the database holds it, and such a
// value bound to a statement's placeholder.
#pragma once

#include <string>
#include <vector>

#include "db/sql_value.h"
#include "db/table.h"

namespace classlib {

// A field's value as the database holds it, for comparisons with the values a statement
// returns: texts without trailing blanks, dates as YYYYMMDD numbers, other numbers in their
// shortest exact form.
std::string sqlValue(const db::Table& t, int column);
// The same into `out`, over what it held.
void sqlValueInto(const db::Table& t, int column, std::string& out);
// Whether a column compares as a number in SQL (every type but texts).
bool numericColumn(const db::Table& t, int column);
// `value` (a text, or a number in decimal) as a value bound to a statement: a number as the
// number it reads as, so that it compares as a number whatever it is compared with.
db::SqlValue boundValue(const std::string& value, bool numeric);
// A field's value, bound as the database holds it.
db::SqlValue sqlBoundValue(const db::Table& t, int column);
// Adds a value to a statement's values and answers its placeholder ("$1" for the first).
std::string placeholder(std::vector<db::SqlValue>& values, db::SqlValue v);

}  // namespace classlib
