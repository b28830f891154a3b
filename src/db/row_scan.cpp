// Kept apart from sqlite_rows.cpp: the PostgreSQL backend header brings libpq in, and the
// scan reads both drivers natively.
#include "db/row_scan.h"

#include <soci/postgresql/soci-postgresql.h>
#include <sqlite3.h>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "db/detail/session.h"
#include "db/detail/sqlite_rows.h"

namespace db {

namespace {

Status refused(const char* message, std::string_view statement) {
  return Status(Code::SqlError,
                std::string(message) + " while executing \"" + std::string(statement) + "\"");
}

Status scanSqlite(void* handle, std::string_view statement,
                  const std::function<bool(const ScanValue*, int)>& each) {
  auto* h = static_cast<sqlite3*>(handle);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(h, statement.data(), static_cast<int>(statement.size()), &raw, nullptr) !=
      SQLITE_OK) {
    if (raw) sqlite3_finalize(raw);
    return refused(sqlite3_errmsg(h), statement);
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
  const int n = sqlite3_column_count(raw);
  std::vector<ScanValue> values(n);
  uint64_t rows = 0;
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    ++rows;
    for (int i = 0; i < n; ++i) {
      ScanValue& v = values[i];
      switch (sqlite3_column_type(raw, i)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          v.kind = ScanValue::Kind::Number;
          v.number = sqlite3_column_double(raw, i);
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
  detail::countRowsRead(rows);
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

Status scanPostgres(PGconn* conn, std::string_view statement,
                    const std::function<bool(const ScanValue*, int)>& each) {
  std::unique_ptr<PGresult, void (*)(PGresult*)> res(PQexec(conn, std::string(statement).c_str()),
                                                     PQclear);
  if (!res || PQresultStatus(res.get()) != PGRES_TUPLES_OK)
    return refused(PQerrorMessage(conn), statement);
  PGresult* r = res.get();
  const int n = PQnfields(r), rows = PQntuples(r);
  std::vector<ScanValue::Kind> kinds(n);
  for (int i = 0; i < n; ++i) kinds[i] = pgKind(PQftype(r, i));
  std::vector<ScanValue> values(n);
  int row = 0;
  for (; row < rows; ++row) {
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
  detail::countRowsRead(static_cast<uint64_t>(row));
  return Status::OK();
}

}  // namespace

Status scanRows(std::string_view statement,
                const std::function<bool(const ScanValue* values, int count)>& each) {
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) return err;
  if (s->backend == Backend::Sqlite) {
    void* h = detail::sqliteHandle(s->sql);
    if (!h) return Status(Code::NoConnection, "the SQLite connection has no handle");
    return scanSqlite(h, statement, each);
  }
  auto* backend = static_cast<soci::postgresql_session_backend*>(s->sql.get_backend());
  if (!backend || !backend->conn_)
    return Status(Code::NoConnection, "the PostgreSQL connection has no handle");
  return scanPostgres(backend->conn_, statement, each);
}

}  // namespace db
