// Kept apart from sqlite_rows.cpp: the PostgreSQL backend header brings libpq in, and the
// scan reads both drivers natively.
#include "db/row_scan.h"

#include <soci/postgresql/soci-postgresql.h>
#include <sqlite3.h>

#include <charconv>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db/detail/pg_rows.h"
#include "db/detail/session.h"
#include "db/detail/sqlite_rows.h"

namespace db {

namespace {

Status refused(const char* message, std::string_view statement) {
  return Status(Code::SqlError,
                std::string(message) + " while executing \"" + std::string(statement) + "\"");
}

// A statement of the session's cache, given back reset when the scan is over.
struct KeptSqlite {
  detail::CachedStatement* cached = nullptr;
  ~KeptSqlite() {
    if (!cached) return;
    auto* st = static_cast<sqlite3_stmt*>(cached->handle);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    cached->busy = false;
  }
};

Status scanSqlite(void* handle, std::string_view statement, const std::vector<SqlValue>& bound,
                  const std::function<bool(const ScanValue*, int)>& each, uint64_t& rows,
                  detail::StatementCache* keep) {
  auto* h = static_cast<sqlite3*>(handle);
  sqlite3_stmt* raw = nullptr;
  KeptSqlite kept;
  detail::CachedStatement* found = keep ? keep->find(statement) : nullptr;
  if (found && !found->busy) {
    raw = static_cast<sqlite3_stmt*>(found->handle);
    found->busy = true;
    kept.cached = found;
  } else if (sqlite3_prepare_v3(h, statement.data(), static_cast<int>(statement.size()),
                                keep && !found ? SQLITE_PREPARE_PERSISTENT : 0, &raw,
                                nullptr) != SQLITE_OK) {
    if (raw) sqlite3_finalize(raw);
    return refused(sqlite3_errmsg(h), statement);
  } else if (keep && !found) {
    kept.cached = keep->add({std::string(statement), raw, "", true, {}});
  }
  // A statement of the cache stays; one prepared for this scan alone goes with it.
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(
      kept.cached ? nullptr : raw, [](sqlite3_stmt* s) { return sqlite3_finalize(s); });
  if (Status err;
      !detail::bindValues(raw, bound, err, kept.cached ? &kept.cached->valueOf : nullptr))
    return err;
  const int n = sqlite3_column_count(raw);
  std::vector<ScanValue> values(n);
  // Counted here and added once: the parts' counts lie side by side, and a write per row to
  // the cache line their threads share slowed every part.
  uint64_t read = 0;
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    ++read;
    for (int i = 0; i < n; ++i) {
      ScanValue& v = values[i];
      switch (sqlite3_column_type(raw, i)) {
        case SQLITE_INTEGER:
          v.kind = ScanValue::Kind::Number;
          v.integer = sqlite3_column_int64(raw, i);
          v.number = static_cast<double>(v.integer);
          v.text = {};
          break;
        case SQLITE_FLOAT:
          v.kind = ScanValue::Kind::Number;
          v.number = sqlite3_column_double(raw, i);
          v.integer = 0;
          v.text = {};
          break;
        case SQLITE_TEXT:
          v.kind = ScanValue::Kind::Text;
          v.text = {reinterpret_cast<const char*>(sqlite3_column_text(raw, i)),
                    static_cast<size_t>(sqlite3_column_bytes(raw, i))};
          break;
        case SQLITE_NULL:
          v.kind = ScanValue::Kind::Null;
          v.text = {};
          break;
        default:
          v.kind = ScanValue::Kind::Other;
          v.text = {};
          break;
      }
    }
    if (!each(values.data(), n)) break;
  }
  rows += read;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return refused(sqlite3_errmsg(h), statement);
  return Status::OK();
}

// The kinds of PostgreSQL's built-in types (pg_type OIDs, fixed since the first releases).
ScanValue::Kind pgKind(Oid type) {
  switch (type) {
    case 20:    // int8
    case 21:    // int2
    case 23:    // int4
    case 700:   // float4
    case 701:   // float8
    case 1700:  // numeric
      return ScanValue::Kind::Number;
    case 25:    // text
    case 1043:  // varchar
      return ScanValue::Kind::Text;
    default:
      return ScanValue::Kind::Other;
  }
}

Status scanPostgres(PGconn* conn, std::string_view statement, const std::vector<SqlValue>& bound,
                    const std::function<bool(const ScanValue*, int)>& each, uint64_t& rows,
                    detail::Session* keep) {
  const detail::PgParams p(bound);
  const std::string text(statement);
  const int given = static_cast<int>(bound.size());
  PGresult* raw = nullptr;
  if (keep) {
    // Prepared once per session under a name of its own; the cache deallocates it when it goes.
    std::string key = text + '\x1f';
    for (const SqlValue& v : bound) key += static_cast<char>('0' + static_cast<int>(v.kind));
    detail::CachedStatement* c = keep->statements->find(key);
    if (!c) {
      const std::string name = "pavrq_" + std::to_string(++keep->statementNames);
      std::unique_ptr<PGresult, void (*)(PGresult*)> prepared(
          PQprepare(conn, name.c_str(), text.c_str(), given, p.types.data()), PQclear);
      if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        return refused(PQerrorMessage(conn), statement);
      c = keep->statements->add({key, nullptr, name, false, {}});
    }
    raw = PQexecPrepared(conn, c->name.c_str(), given, p.params.data(), nullptr, nullptr, 0);
  } else {
    raw = PQexecParams(conn, text.c_str(), given, p.types.data(), p.params.data(), nullptr, nullptr,
                       0);
  }
  std::unique_ptr<PGresult, void (*)(PGresult*)> res(raw, PQclear);
  if (!res || PQresultStatus(res.get()) != PGRES_TUPLES_OK)
    return refused(PQerrorMessage(conn), statement);
  PGresult* r = res.get();
  const int n = PQnfields(r), count = PQntuples(r);
  std::vector<ScanValue::Kind> kinds(n);
  for (int i = 0; i < n; ++i) kinds[i] = pgKind(PQftype(r, i));
  std::vector<ScanValue> values(n);
  int row = 0;
  for (; row < count; ++row) {
    for (int i = 0; i < n; ++i) {
      ScanValue& v = values[i];
      v.text = {PQgetvalue(r, row, i), static_cast<size_t>(PQgetlength(r, row, i))};
      v.kind = PQgetisnull(r, row, i) ? ScanValue::Kind::Null : kinds[i];
      v.number = 0;
      if (v.kind == ScanValue::Kind::Number)
        std::from_chars(v.text.data(), v.text.data() + v.text.size(), v.number);
    }
    if (!each(values.data(), n)) {
      ++row;
      break;
    }
  }
  rows = static_cast<uint64_t>(row);
  return Status::OK();
}

Status scanOn(detail::Session& s, std::string_view statement, const std::vector<SqlValue>& bound,
              const std::function<bool(const ScanValue*, int)>& each, uint64_t& rows,
              bool keep = false) {
  if (s.backend == Backend::Sqlite) {
    void* h = detail::sqliteHandle(s.sql);
    if (!h) return Status(Code::NoConnection, "the SQLite connection has no handle");
    return scanSqlite(h, statement, bound, each, rows, keep ? s.statements.get() : nullptr);
  }
  auto* backend = static_cast<soci::postgresql_session_backend*>(s.sql.get_backend());
  if (!backend || !backend->conn_)
    return Status(Code::NoConnection, "the PostgreSQL connection has no handle");
  return scanPostgres(backend->conn_, statement, bound, each, rows, keep ? &s : nullptr);
}

// A part is worth a connection of its own from this many rows (SQLite) or blocks (PostgreSQL,
// about 100 rows of a short record each) up.
constexpr double kRowsPerPart = 100'000;
constexpr double kBlocksPerPart = 1'000;

// The slices of the table's storage, as conditions; one empty one when it is not worth it.
std::vector<std::string> slices(detail::Session& s, std::string_view table, int parts) {
  std::vector<std::string> out;
  const std::string name(table);
  double first = 0, last = -1;
  try {
    if (s.backend == Backend::Sqlite) {
      soci::indicator i1 = soci::i_null, i2 = soci::i_null;
      // Each bound in a query of its own: MIN and MAX together read the whole table, each alone
      // one end of it.
      s.sql << "SELECT (SELECT MIN(rowid) FROM " + name + "), (SELECT MAX(rowid) FROM " + name +
                   ")",
          soci::into(first, i1), soci::into(last, i2);
      if (i1 == soci::i_null || i2 == soci::i_null) last = -1;
    } else {
      s.sql << "SELECT pg_relation_size('" + name + "') / current_setting('block_size')::int",
          soci::into(last);
      last -= 1;
    }
  } catch (const std::exception&) {
    last = -1;  // a question the database cannot answer: one part
  }
  const double span = last - first + 1;
  const double per = s.backend == Backend::Sqlite ? kRowsPerPart : kBlocksPerPart;
  parts = std::min(parts, static_cast<int>(span / per));
  if (parts < 2) return {""};
  for (int p = 0; p < parts; ++p) {
    const auto from = static_cast<long long>(first + span * p / parts);
    const auto to = static_cast<long long>(first + span * (p + 1) / parts);
    if (s.backend == Backend::Sqlite)
      out.push_back(name + ".rowid >= " + std::to_string(from) +
                    (p + 1 < parts ? " AND " + name + ".rowid < " + std::to_string(to) : ""));
    else
      out.push_back(
          name + ".ctid >= '(" + std::to_string(from) + ",0)'::tid" +
          (p + 1 < parts ? " AND " + name + ".ctid < '(" + std::to_string(to) + ",0)'::tid" : ""));
  }
  return out;
}

}  // namespace

namespace detail {
void configureSqlite() {
  // Only possible before the library starts; a later call is refused and changes nothing.
  static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // A connection is its thread's alone (detail::session), with its statements: the lock the
  // library takes around every call on a connection (each value of each row read) guards
  // nothing here.
  static const int alone = sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
  (void)once;
  (void)alone;
}
}  // namespace detail

Status scanRows(std::string_view statement, const std::vector<SqlValue>& values,
                const std::function<bool(const ScanValue* values, int count)>& each,
                ScanStatement kind) {
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) return err;
  uint64_t rows = 0;
  Status st = scanOn(*s, statement, values, each, rows, kind == ScanStatement::Kept);
  detail::countRowsRead(rows);
  return st;
}

Status scanRowsInParts(
    std::string_view table, std::string_view select, std::string_view where,
    const std::vector<SqlValue>& values, int parts,
    const std::function<bool(int part, const ScanValue* values, int count)>& each) {
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) return err;
  const bool alone =
      s->transactionDepth > 0 || connectionString().find(":memory:") != std::string::npos;
  const std::vector<std::string> parted =
      alone ? std::vector<std::string>{""} : slices(*s, table, parts);
  auto statement = [&](const std::string& slice) {
    std::string conditions(where);
    if (!slice.empty())
      conditions = conditions.empty() ? slice : "(" + conditions + ") AND " + slice;
    return std::string(select) + (conditions.empty() ? "" : " WHERE " + conditions);
  };
  std::vector<Status> results(parted.size());
  std::vector<uint64_t> rows(parted.size(), 0);
  std::vector<std::thread> threads;
  for (size_t p = 1; p < parted.size(); ++p)
    threads.emplace_back([&, p] {
      Status e;
      if (detail::Session* own = detail::session(e)) {
        results[p] = scanOn(
            *own, statement(parted[p]), values,
            [&](const ScanValue* v, int n) { return each(static_cast<int>(p), v, n); }, rows[p]);
      } else {
        results[p] = e;
      }
      disconnectThisThread();
    });
  results[0] = scanOn(
      *s, statement(parted[0]), values, [&](const ScanValue* v, int n) { return each(0, v, n); },
      rows[0]);
  for (std::thread& t : threads) t.join();
  for (uint64_t n : rows) detail::countRowsRead(n);
  for (const Status& r : results)
    if (!r.ok()) return r;
  return Status::OK();
}

}  // namespace db
