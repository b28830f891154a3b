#include "db/outside_writes.h"

#include <exception>
#include <string>

#include "db/detail/session.h"
#include "db/detail/write_counters.h"
#include "db/row_scan.h"
#include "runtime/text.h"

namespace db {

namespace {

// SQLite's data version as a text, the same in a statement of its own and as a column.
constexpr const char* kSqliteMark = "(SELECT CAST(data_version AS TEXT) FROM pragma_data_version)";

// Rows of a table's counters beyond this many are worth folding: the sum reads them all.
constexpr long long kCounterRowsKept = 64;

std::string snapshotMark(detail::Session& s) {
  // The whole snapshot, not its upper bound alone: a transaction that began before the mark
  // and commits after it changes the list of those in progress even when the bound stays.
  std::string snapshot;
  s.sql << "SELECT pg_current_snapshot()::text", soci::into(snapshot);
  return "s" + snapshot;
}

// The counters of sessions that ended are added into the row of pid 0, in one statement, so
// that every sum but theirs stays as it was (theirs is no longer asked for). A row of another
// transaction in progress is skipped, never waited for; a pid given again to a new session
// between the list of sessions and the fold only has its own count move to pid 0, which
// changes nothing but its own mark, once.
void foldEndedSessions(detail::Session& s, const std::string& table) {
  const std::string w = detail::kWriteCounters;
  s.sql << "WITH ended AS (SELECT tbl, pid FROM " + w +
               " WHERE tbl = :t AND pid <> 0 AND pid NOT IN "
               "(SELECT pid FROM pg_stat_activity WHERE pid IS NOT NULL) FOR UPDATE SKIP LOCKED), "
               "gone AS (DELETE FROM " +
               w + " c USING ended WHERE c.tbl = ended.tbl AND c.pid = ended.pid RETURNING c.n) " +
               "INSERT INTO " + w + " AS c (tbl, pid, n) SELECT :t, 0, sum(n) FROM gone " +
               "HAVING count(*) > 0 ON CONFLICT (tbl, pid) DO UPDATE SET n = c.n + excluded.n",
      soci::use(table, "t");
}

// Whether the database has the write counters; asked until it has: a database made by an
// older build gets them at its next init.
bool countersThere(detail::Session& s) {
  if (s.writeCounters) return true;
  int present = 0;
  s.sql << "SELECT CASE WHEN to_regclass('" << detail::kWriteCounters
        << "') IS NULL THEN 0 ELSE 1 END",
      soci::into(present);
  s.writeCounters = present != 0;
  return s.writeCounters;
}

// The mark as an expression: the counts of the other sessions when the table has its trigger,
// the snapshot otherwise. The server knows the table by its name in small letters; declared
// names are letters, digits and underscores.
std::string markExpression(std::string_view declared) {
  const std::string table = rt::lower(declared);
  const std::string w = detail::kWriteCounters;
  return "(SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = to_regclass('" +
         table +
         "') AND tgname = 'pavrq_writes' AND tgenabled <> 'D') THEN 'w' || pg_backend_pid() || "
         "':' || (SELECT coalesce(sum(n), 0) FROM " +
         w + " WHERE tbl = '" + table +
         "' AND pid <> pg_backend_pid()) ELSE 's' || pg_current_snapshot()::text END)";
}

std::string postgresMark(detail::Session& s, std::string_view declared) {
  if (!countersThere(s)) return snapshotMark(s);
  const std::string table = rt::lower(declared);
  const std::string query = "SELECT " + markExpression(declared) + ", (SELECT count(*) FROM " +
                            detail::kWriteCounters + " WHERE tbl = '" + table + "')";
  for (int round = 0;; ++round) {
    std::string mark;
    long long rows = 0;
    const Status st = scanRows(
        query, {},
        [&](const ScanValue* v, int n) {
          if (n < 2) return false;
          mark = std::string(v[0].text);
          rows = static_cast<long long>(v[1].number);
          return false;
        },
        ScanStatement::Kept);
    if (!st.ok()) return "";
    // Folding writes: never inside the thread's own transaction, whose locks it would keep.
    if (round > 0 || mark.empty() || mark.front() != 'w' || rows <= kCounterRowsKept ||
        s.transactionDepth > 0 || !s.countersFolded.insert(table).second)
      return mark;
    foldEndedSessions(s, table);
  }
}

}  // namespace

std::string outsideWriteMark(std::string_view table) {
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) return "";
  try {
    if (s->backend == Backend::Sqlite) {
      std::string version;
      const Status st = scanRows(
          std::string("SELECT ") + kSqliteMark, {},
          [&](const ScanValue* v, int n) {
            if (n > 0) version = std::string(v[0].text);
            return false;
          },
          ScanStatement::Kept);
      return st.ok() ? version : "";
    }
    return postgresMark(*s, table);
  } catch (const std::exception&) {
    return "";
  }
}

std::string outsideWriteMarkSql(std::string_view table) {
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) return "";
  if (s->backend == Backend::Sqlite) return kSqliteMark;
  try {
    return countersThere(*s) ? markExpression(table) : "";
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace db
