// Counting rows for a progress bar: runs a "SELECT COUNT(*) ..." statement through a
// one-column table of its own, so that no record buffer of the procedure is touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/table.h"

namespace classlib {

// The count the statement answers; -1 when it fails (the caller then shows a moving bar).
int64_t countRows(std::string_view countStatement);
int64_t countRows(const db::BoundStatement& countStatement);

// "SELECT COUNT(*) FROM T" with the leading `components` components of the key held at the
// buffer's values, each value bound: the rows a range read of the key will see.
db::BoundStatement countStatementFor(const db::Table& table, const db::Key& key, int components);

// The buffer's value of a column as an SQL literal of its stored form (texts quoted, dates as
// YYYYMMDD numbers, numbers in their shortest exact text).
std::string columnLiteral(const db::Table& table, int column);
// "SELECT COUNT(*) FROM T WHERE" every column equal to the buffer's value: 1 while the stored
// row is the one the buffer holds, 0 once another user changed or deleted it. Values bound.
db::BoundStatement countStatementForRow(const db::Table& table);

}  // namespace classlib
