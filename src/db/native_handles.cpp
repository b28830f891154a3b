// Kept alone in its file: the SQLite backend header wraps <sqlite3.h> in a namespace of its own,
// which clashes with the plain header the rest of the layer uses.
#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "db/detail/session.h"

namespace db::detail {

void* sqliteHandle(soci::session& sql) {
  // Only called for sessions opened with the "sqlite3" backend.
  auto* backend = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
  return backend ? static_cast<void*>(backend->conn_) : nullptr;
}

void* postgresHandle(soci::session& sql) {
  // Only called for sessions opened with the "postgresql" backend.
  auto* backend = static_cast<soci::postgresql_session_backend*>(sql.get_backend());
  return backend ? static_cast<void*>(backend->conn_) : nullptr;
}

}  // namespace db::detail
