// Whether any other connection may have written a table since a moment: what a reader keeps of
// a table (the sorted keys of a list) follows this process's writes through the table layer's
// log (row_changes.h), but another connection's writes reach it only through the database.
#pragma once

#include <string>
#include <string_view>

namespace db {

// A mark of the writes to `table` (its declared name) that connections other than this
// thread's have committed, as this thread's connection sees them: two equal marks taken on this
// thread mean that no other connection committed a write to the table between them. This
// connection's own writes do not move it, so a reader that keeps rows must follow those
// through the log (row_changes.h), which notes every write the table layer makes. "" when the
// database cannot tell: the reader takes it as written.
//
// SQLite: the file's data version, which any other connection's commit moves, whatever table
// it wrote (this process's other threads included). PostgreSQL: this session's process id and
// the sum of the other sessions' counts of transactions that wrote the table
// (detail/write_counters.h), which only the commit of such a transaction moves (by anyone:
// this process's other threads, psql); for a table without the counting trigger (a database
// made by an older build, not initialised since) the current snapshot, which the end of any
// transaction that wrote moves, anywhere on the server, this session's own included.
std::string outsideWriteMark(std::string_view table);

// The same mark as an SQL expression (a text), for a statement that reads rows of the table to
// give it as a column of every row: the rows and the mark are then of one snapshot, and the
// mark costs no statement of its own. "" when it must be asked on its own (a PostgreSQL
// database without the counters).
std::string outsideWriteMarkSql(std::string_view table);

}  // namespace db
