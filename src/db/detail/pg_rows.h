// Rows of a statement handed to a table on PostgreSQL, read straight from libpq: the statement
// is a named prepared statement of the session, prepared once per text and kinds of values,
// so that a read is one round trip (execute with the values) instead of three (prepare,
// execute, deallocate).
//
// A query that does not limit itself to a page (no LIMIT of at most kWholeLimit) is streamed
// row by row, so a reader holds one row, not the result. The connection is then busy until
// the last row arrives: before any other statement runs on it, the session has the reader
// keep the rows still to come (settle()), and a reader that stops early cancels the rest.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "db/detail/sqlite_rows.h"

namespace db::detail {

// A query with a LIMIT up to this is read whole in its one round trip.
constexpr long kWholeLimit = 10000;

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
  // Receives the rest of a streamed result into memory, freeing the connection.
  void settle() override;

 private:
  // Moves to the next row; false at the end (with error_ set when the server failed).
  bool advance();
  // Reads the results still due until the query is over, dropping them.
  void endStream();

  Session* session_ = nullptr;
  void* result_ = nullptr;  // PGresult* holding the rows being read
  int row_ = 0;
  int rows_ = 0;
  bool streaming_ = false;  // rows still come from the server
  Status error_;            // a failure that arrived while streaming
  std::string statement_;   // for messages
  // Rows received by settle(), cell by cell (null cells flagged).
  std::vector<unsigned> types_;
  std::deque<std::string> kept_;
  std::deque<char> keptNull_;
};

// Values as libpq takes them: the type of each (texts untyped, read as their literals would
// be), and its text.
struct PgParams {
  explicit PgParams(const std::vector<SqlValue>& values);
  PgParams(const PgParams&) = delete;  // params point into texts
  PgParams& operator=(const PgParams&) = delete;
  std::vector<unsigned> types;  // Oid
  std::vector<std::string> texts;
  std::vector<const char*> params;
};

// Whether a query limits itself to at most kWholeLimit rows ("... LIMIT 20").
bool limitedToAPage(std::string_view statement);

// Deallocates a statement prepared on the server (the cache's way of dropping one).
void deallocate(void* conn, const std::string& name);

}  // namespace db::detail
