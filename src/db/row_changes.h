// Which rows this process has written through the table layer, so that what a list keeps of a
// table (the sorted keys of an order no index serves) can follow the writes instead of reading
// the table again. Every write takes the next number of one process-wide counter; a reader keeps
// the number it last saw and asks which rows were written after it.
//
// Rows are named by their primary-key values as the database holds them (texts without
// trailing blanks, dates as YYYYMMDD, numbers in their shortest form). A write that names no
// row (an SQL statement, schema work, another database opened) marks the whole table, or every
// table, as written: a reader then reads again what it keeps. Writes of other processes are
// not seen here (outside_writes.h tells that there were some).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class TableDecl;

// The number of the last write to `table` (0 before any write).
uint64_t lastWriteTo(std::string_view table);

// The primary keys of the rows of `table` written after write number `since` (a key may come
// more than once). False when the log cannot name them all: the table was written as a whole,
// or more rows were written than the log keeps.
bool rowsWrittenSince(std::string_view table, uint64_t since,
                      std::vector<std::vector<std::string>>& keys);

namespace detail {
// A row of `table` written, named by the primary-key values the table layer remembers of it
// (its texts clipped, dates as day numbers); a table without a primary key is written whole.
void noteRowWritten(const TableDecl& table, const std::vector<std::string>& identity);
void noteTableWritten(std::string_view table);
void noteEveryTableWritten();
// A transaction of this thread begins or ends: at its end the rows it wrote are noted again,
// so that a reader on another connection, which saw them before the commit (or the rollback),
// reads them once more.
void noteTransactionBegun();
void noteTransactionEnded();
}  // namespace detail

}  // namespace db
