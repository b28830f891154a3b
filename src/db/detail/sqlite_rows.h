// Rows of a statement handed to a table, read straight from the driver (the session stays
// SOCI's for everything else): SOCI's dynamic rows copy every value twice and prepare every
// statement anew, and a statement handed to a table is the hottest read path. The statement
// comes from the session's cache, prepared once per text, with its values bound.
#pragma once

#include <string>
#include <vector>

#include "db/sql_value.h"
#include "db/status.h"

namespace db {
class Table;
namespace detail {

struct Session;
struct CachedStatement;

// What the two backends' readers share: start, read rows into the table, finish.
class StatementRows {
 public:
  virtual ~StatementRows() = default;
  // Runs the statement with its values; false with `err` when the statement is refused.
  virtual bool start(Session& s, std::string_view statement, const std::vector<SqlValue>& values,
                     Status& err) = 0;
  // Fills the table's fields in order from the next row (EndOfData when there is none).
  virtual Status readInto(Table& t) = 0;
  // Ends the statement: a reader that stops early leaves nothing open.
  virtual void finish() = 0;
  // Frees the connection for another statement while rows remain to be read (a reader whose
  // rows hold the connection keeps them now).
  virtual void settle() {}

 protected:
  static std::vector<std::string>& extraOf(Table& t);
};

// Binds the values to a prepared sqlite3_stmt's placeholders ($N and ?N take value N);
// false with `err` when one has no value. `valueOf`, when given, keeps which value each
// placeholder takes from one bind of the statement to the next.
bool bindValues(void* statement, const std::vector<SqlValue>& values, Status& err,
                std::vector<size_t>* valueOf = nullptr);

class SqliteRows final : public StatementRows {
 public:
  SqliteRows() = default;
  ~SqliteRows() override { finish(); }
  SqliteRows(const SqliteRows&) = delete;
  SqliteRows& operator=(const SqliteRows&) = delete;

  bool start(Session& s, std::string_view statement, const std::vector<SqlValue>& values,
             Status& err) override;
  Status readInto(Table& t) override;
  void finish() override;

 private:
  // A value of a row read ahead.
  struct Cell {
    int type = 0;
    long long i = 0;
    double d = 0;
    std::string s;
  };
  void fill(Table& t, int column, const Cell& c);
  bool bind(const std::vector<SqlValue>& values, Status& err);
  void releaseStatement();
  void* stmt_ = nullptr;
  CachedStatement* cached_ = nullptr;  // where stmt_ came from (nullptr: ours to finalize)
  // A statement that writes (UPDATE ... RETURNING) is read to its end at once, so that its
  // write commits now and holds no lock while the caller reads the rows.
  std::vector<std::vector<Cell>> ahead_;
  size_t nextAhead_ = 0;
  void* handle_ = nullptr;
  bool hasRow_ = false;
};

}  // namespace detail
}  // namespace db
