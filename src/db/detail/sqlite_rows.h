// Rows of an SQL statement on SQLite, read straight from the driver's connection handle (the
// session stays SOCI's). SOCI's dynamic rows copy every value twice and cost half as much
// again as the reads themselves; a statement handed to a table is the hottest read path.
#pragma once

#include <soci/soci.h>

#include <string>
#include <vector>

#include "db/status.h"

namespace db {
class Table;
namespace detail {

// The native SQLite connection of a session opened with the "sqlite3" backend.
void* sqliteHandle(soci::session& sql);

class SqliteRows {
 public:
  SqliteRows() = default;
  ~SqliteRows() { finish(); }
  SqliteRows(const SqliteRows&) = delete;
  SqliteRows& operator=(const SqliteRows&) = delete;

  // Prepares and steps to the first row; false with `err` when the statement is refused.
  bool start(void* handle, const std::string& statement, Status& err);
  bool hasRow() const { return hasRow_; }
  // Fills the table's fields in order from the current row, then steps to the next one.
  Status readInto(Table& t);
  void finish();

 private:
  // A value of a row read ahead.
  struct Cell {
    int type = 0;
    long long i = 0;
    double d = 0;
    std::string s;
  };
  void fill(Table& t, int column, const Cell& c);
  void* stmt_ = nullptr;
  // A statement that writes (UPDATE ... RETURNING) is read to its end at once, so that its
  // write commits now and holds no lock while the caller reads the rows.
  std::vector<std::vector<Cell>> ahead_;
  size_t nextAhead_ = 0;
  void* handle_ = nullptr;
  bool hasRow_ = false;
};

}  // namespace detail
}  // namespace db
