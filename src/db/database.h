// The database the process works on, named by one connection string: "sqlite:PATH" for the
// embedded database or a PostgreSQL URI "postgresql://user@host:port/name". Every thread opens
// its own connection on first use, so record buffers and statements never cross threads.
#pragma once

#include <string>
#include <string_view>

#include "db/status.h"

namespace db {

enum class Backend { None, Sqlite, Postgres };

// Names the database for the whole process and opens this thread's connection to check that
// it can be reached. Opening another database makes every thread reconnect on its next use.
Status open(std::string_view connectionString);
// Forgets the database; threads drop their connections on their next use.
void close();
bool isOpen();
Backend backend();
const char* backendName(Backend b);
std::string connectionString();

// Drops this thread's connection now (a thread that ends drops it by itself).
void disconnectThisThread();

// Runs a statement that returns no rows on this thread's connection (schema work, pragmas).
Status exec(std::string_view statement);

// Counts the rows the table layer has read on this thread (reads by key, positioned reads and
// SQL statements); lists use it to show that they read a page, not the table.
uint64_t rowsReadOnThisThread();
// Counts the statements the table layer has run on this thread (keyed reads, pages, writes,
// SQL texts); tests use it to show that a window runs only the statements its figures need.
uint64_t statementsRunOnThisThread();
// Counts the writes through the table layer in this process (inserts, changes, deletes and
// statements that are not queries): what a reader keeps of the tables is stale once it moves.
uint64_t writesInThisProcess();

// The statements handed to tables that this thread's connection keeps prepared: how many it
// keeps now, how many times one was prepared and how many times one ran again as it was.
struct StatementStats {
  size_t kept = 0;
  uint64_t prepared = 0;
  uint64_t reused = 0;
  // PostgreSQL: the requests those statements made of the server (prepare, run, deallocate);
  // once prepared, a statement is one request a run. 0 on SQLite.
  uint64_t roundTrips = 0;
};
StatementStats statementStatsOnThisThread();

}  // namespace db
