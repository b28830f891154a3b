// One snapshot for a run of reads. On SQLite a statement run outside a transaction takes the
// file's read locks as it starts and drops them as it ends (a system call or two each way); a
// list that reads a page and then a figure or two for each of its rows pays that for every
// statement. While a ReadSnapshot lives, the statements of this thread share one read
// transaction instead, and read the database as it stood at the first of them.
//
// Reads only: a write on this thread (an insert, change, delete, a statement that is not a query)
// or a transaction begun ends the snapshot first, so that it writes exactly as without one; the
// reads after it each take their own locks again. Inside a transaction, on PostgreSQL (where a
// read takes no file locks) and on an SQLite database without a write-ahead log (where a reader
// holding its lock would hold writers off), a ReadSnapshot does nothing. Snapshots nest: the
// outermost one ends it. Never hold one across a wait for the user.
#pragma once

namespace db {

class ReadSnapshot {
 public:
  ReadSnapshot();
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;
};

}  // namespace db
