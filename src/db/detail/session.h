// This thread's connection: the SOCI session, the backend it speaks, the driver's own
// connection handle, the statements prepared on it and the tables that hold statements of
// theirs. Internal to the table layer.
#pragma once

#include <soci/soci.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "db/database.h"
#include "db/detail/statement_cache.h"
#include "db/status.h"

namespace db {
class Table;
namespace detail {

class StatementRows;

// How many statements a session keeps prepared (see StatementCache).
constexpr size_t kStatementCacheSize = 256;

struct Session {
  soci::session sql;
  Backend backend = Backend::None;
  uint64_t generation = 0;
  int transactionDepth = 0;
  // The driver's connection under the SOCI session: sqlite3* or PGconn*.
  void* native = nullptr;
  // Statements handed to tables, prepared once per text (see Table::sql).
  std::unique_ptr<StatementCache> statements;
  uint64_t statementNames = 0;  // PostgreSQL: the last number given to a statement's name
  uint64_t roundTrips = 0;      // PostgreSQL: requests of the statement cache to the server
  std::string pgKey;            // PostgreSQL: where a statement's cache key is made (see PgRows)
  std::unordered_set<size_t> seenTexts;  // PostgreSQL: hashes of texts run once, unprepared
  // PostgreSQL: the reader whose rows are still arriving; it is settled before any other use.
  StatementRows* streaming = nullptr;
  // Tables with statements prepared on this session; they drop them before the session goes.
  std::unordered_set<Table*> tables;
  // PostgreSQL: the write counters were found (outside_writes.cpp), and the tables whose
  // counters of ended sessions this session has folded.
  bool writeCounters = false;
  std::unordered_set<std::string> countersFolded;
  // SQLite: the database keeps a write-ahead log; a read snapshot (ReadSnapshot) is open, and
  // the statements that begin and end one, prepared on first use.
  bool wal = false;
  bool snapshotOpen = false;
  void* snapshotBegin = nullptr;
  void* snapshotEnd = nullptr;
  ~Session();
};

// This thread's session, opened on first use (or after the database changed); nullptr with
// the reason in `err` when there is no database or it cannot be reached.
Session* session(Status& err);
// This thread's session when it has one for the database open now; nullptr otherwise (none is
// opened).
Session* existingSession();

// Ends the session's read snapshot, if one is open (read_snapshot.h): before a write or a
// transaction, and when the outermost ReadSnapshot goes.
void endReadSnapshot(Session& s);
void endThisThreadsReadSnapshot();
void finalizeSnapshotStatements(Session& s);

// The driver's connection of a session opened with the "sqlite3" / "postgresql" backend.
void* sqliteHandle(soci::session& sql);
void* postgresHandle(soci::session& sql);
// The statement cache of a connection: it finalizes SQLite statements and deallocates
// PostgreSQL ones as they go.
// PostgreSQL's deallocations count in `roundTrips`.
std::unique_ptr<StatementCache> statementCacheFor(Backend backend, void* native,
                                                  uint64_t* roundTrips);

// A driver error as a status: duplicate key, lock timeout or SQL error with the driver's text.
Status fromDriver(const std::exception& e);

void countRowsRead(uint64_t n);

// Sets up the SQLite library for the process before its first connection: without the count of
// the memory every connection takes, connections on several threads share no lock, and a
// connection, used by its own thread alone, takes none of its own.
void configureSqlite();
void countStatement();
void countWrite();

// Busy wait of SQLite outside transactions, in milliseconds.
constexpr int kDefaultWaitMs = 5000;

}  // namespace detail
}  // namespace db
