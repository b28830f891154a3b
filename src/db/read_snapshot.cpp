#include "db/read_snapshot.h"

#include <sqlite3.h>

#include "db/detail/session.h"

namespace db {

namespace {

thread_local int depth = 0;  // ReadSnapshots alive on this thread

// Runs one of the session's two statements, prepared on first use; false when it failed.
bool run(detail::Session& s, void*& statement, const char* text) {
  auto* h = static_cast<sqlite3*>(s.native);
  if (!statement) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(h, text, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      return false;
    }
    statement = st;
  }
  auto* st = static_cast<sqlite3_stmt*>(statement);
  const bool done = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_reset(st);
  return done;
}

}  // namespace

namespace detail {

void endReadSnapshot(Session& s) {
  if (!s.snapshotOpen) return;
  s.snapshotOpen = false;
  // A read transaction commits even with a statement still reading (that one keeps its own
  // snapshot until it ends); should it not, rolling back ends it as well.
  if (!run(s, s.snapshotEnd, "COMMIT"))
    sqlite3_exec(static_cast<sqlite3*>(s.native), "ROLLBACK", nullptr, nullptr, nullptr);
}

void endThisThreadsReadSnapshot() {
  if (Session* s = existingSession()) endReadSnapshot(*s);
}

void finalizeSnapshotStatements(Session& s) {
  sqlite3_finalize(static_cast<sqlite3_stmt*>(s.snapshotBegin));
  sqlite3_finalize(static_cast<sqlite3_stmt*>(s.snapshotEnd));
  s.snapshotBegin = s.snapshotEnd = nullptr;
}

}  // namespace detail

ReadSnapshot::ReadSnapshot() {
  if (depth++ > 0 || backend() != Backend::Sqlite) return;
  Status err;
  detail::Session* s = detail::session(err);
  if (!s || !s->wal || s->transactionDepth > 0 || s->snapshotOpen ||
      !sqlite3_get_autocommit(static_cast<sqlite3*>(s->native)))
    return;
  // BEGIN takes no lock: the first read does, and keeps it until the snapshot ends.
  s->snapshotOpen = run(*s, s->snapshotBegin, "BEGIN");
}

ReadSnapshot::~ReadSnapshot() {
  if (--depth == 0) detail::endThisThreadsReadSnapshot();
}

}  // namespace db
