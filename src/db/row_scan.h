// Rows of a query read straight from the driver, value by value, for a reader that keeps many
// of them in a form of its own (the sorted keys of a list): no record buffer and no copy of a
// value, which is what reading a million rows through a table would cost most.
#pragma once

#include <functional>
#include <string_view>

#include "db/sql_value.h"
#include "db/status.h"

namespace db {

struct ScanValue {
  enum class Kind {
    Null,
    Number,  // an integer or floating-point value
    Text,    // a text that the database compares byte by byte
    Other,   // anything else (a blob, a padded character type): no byte order to rely on
  };
  Kind kind = Kind::Null;
  double number = 0;
  long long integer = 0;  // an integer's exact value (SQLite; 0 on PostgreSQL)
  std::string_view text;  // the value as the driver gave it (also for numbers on PostgreSQL)
};

// How a scan's statement is prepared: for this scan alone, or once per connection and kept
// with the statements handed to tables (a short query asked again and again).
enum class ScanStatement { Once, Kept };

// Runs a query on this thread's connection and hands each row's values to `each`, valid until
// it returns; `each` answers false to stop early (not an error). The rows count as read.
// `values` are bound to the statement's placeholders $1, $2... as Table::sql binds them.
Status scanRows(std::string_view statement, const std::vector<SqlValue>& values,
                const std::function<bool(const ScanValue* values, int count)>& each,
                ScanStatement kind = ScanStatement::Once);

// The same for `select` ("SELECT ... FROM table") with the condition `where` ("" for none), read
// in up to `parts` parts at once when the table is large: each part a slice of the table's
// storage (SQLite's rowids, PostgreSQL's blocks) read on a connection of its own, `each` called
// from the part's thread with its number (0 on this thread). In one part on this thread when a
// transaction is open on it (its writes are not seen elsewhere), for a database in memory, or
// for a small table. Every row counts as read on this thread.
Status scanRowsInParts(
    std::string_view table, std::string_view select, std::string_view where,
    const std::vector<SqlValue>& values, int parts,
    const std::function<bool(int part, const ScanValue* values, int count)>& each);

}  // namespace db
