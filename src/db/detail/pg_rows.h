// Rows of a statement handed to a table on PostgreSQL, read straight from libpq: the statement
// is a named prepared statement of the session, prepared once per text and kinds of values,
// so that a read is one round trip (execute with the values) instead of three (prepare,
// execute, deallocate).
#pragma once

#include <string>
#include <vector>

#include "db/detail/sqlite_rows.h"

namespace db::detail {

class PgRows final : public StatementRows {
 public:
  PgRows() = default;
  ~PgRows() override { finish(); }
  PgRows(const PgRows&) = delete;
  PgRows& operator=(const PgRows&) = delete;

  bool start(Session& s, std::string_view statement, const std::vector<SqlValue>& values,
             Status& err) override;
  Status readInto(Table& t) override;
  void finish() override;

 private:
  void* result_ = nullptr;  // PGresult*
  int row_ = 0;
  int rows_ = 0;
};

// Deallocates a statement prepared on the server (the cache's way of dropping one).
void deallocate(void* conn, const std::string& name);

}  // namespace db::detail
