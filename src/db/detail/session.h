// This thread's connection: the SOCI session, the backend it speaks and the tables that hold
// prepared statements on it. Internal to the table layer.
#pragma once

#include <soci/soci.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "db/database.h"
#include "db/status.h"

namespace db {
class Table;
namespace detail {

struct Session {
  soci::session sql;
  Backend backend = Backend::None;
  uint64_t generation = 0;
  int transactionDepth = 0;
  // Tables with statements prepared on this session; they drop them before the session goes.
  std::unordered_set<Table*> tables;
  ~Session();
};

// This thread's session, opened on first use (or after the database changed); nullptr with
// the reason in `err` when there is no database or it cannot be reached.
Session* session(Status& err);

// A driver error as a status: duplicate key, lock timeout or SQL error with the driver's text.
Status fromDriver(const std::exception& e);

void countRowsRead(uint64_t n);

// Sets up the SQLite library for the process before its first connection: without the count of
// the memory every connection takes, connections on several threads share no lock.
void configureSqlite();
void countStatement();
void countWrite();

// Busy wait of SQLite outside transactions, in milliseconds.
constexpr int kDefaultWaitMs = 5000;

}  // namespace detail
}  // namespace db
