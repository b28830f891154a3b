// A table manager over one record buffer: read by key, position on a key and read forward or
// backward, insert, update, delete, and SQL statements whose rows come back through the
// buffer. One manager and buffer exist per table and thread (see gxdata); every operation
// answers a Status and nothing throws.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/decl.h"
#include "db/error_sink.h"
#include "db/sql_value.h"
#include "db/status.h"

namespace db {

enum class FaultOp;

namespace detail {
struct Prepared;
struct Session;
class StatementRows;
}  // namespace detail

class Table {
 public:
  Table(const TableDecl& decl, void* record);
  virtual ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const TableDecl& decl() const { return decl_; }

  // Blanks every field: texts empty, numbers and dates 0.
  void clear();

  // Reads the first row, in key order, whose key equals the buffer's values of every
  // component. NotFound leaves the buffer as it was.
  Status get(const Key& key);
  // Positions at the start (or, for previous(), the end) of the key.
  Status set(const Key& key);
  // Positions on the buffer's values of the first `components` components of the key: next()
  // then reads the rows at or after them in key order, previous() those at or before them.
  Status set(const Key& key, int components);
  // Reads the next / previous row of the position into the buffer; EndOfData past the end.
  Status next();
  Status previous();

  // Writes the buffer as a new row.
  Status insert();
  // Rewrites the row last read (or inserted) with the buffer; a row never read is found by
  // the buffer's primary-key values.
  Status update();
  // The same for the named columns alone ("UPG", or "RQUI:UPG"): the others keep what the
  // database holds. For a row read just before under a transaction's lock this writes what
  // update() writes, but an index over none of the columns is left alone (SQLite rewrites the
  // entry of every index over a column a statement sets, changed or not). An unknown name is
  // a programmer's error and answers BadRequest.
  Status update(std::initializer_list<std::string_view> columns);
  // Deletes the row last read (or the one named by the buffer's primary key).
  Status remove();
  // The next update() or remove() names its row by the buffer's primary-key values instead of
  // the row last read or written: for a row known by its key and written without a read.
  void forgetRow() { haveIdentity_ = false; }

  // Hands the table an SQL statement. A statement that returns rows is read with next(): the
  // result columns fill the buffer's fields in order (extra columns are ignored, fields beyond
  // the result keep their values). Any other statement runs at once.
  Status sql(std::string_view statement);
  // The same with values bound to the statement's placeholders $1, $2... (value N to $N): the
  // values never enter the text, and the statement is prepared once per session and text
  // (see docs/db.md). A statement handed without values is kept prepared by its text too
  // when it is a query.
  Status sql(std::string_view statement, const std::vector<SqlValue>& values);
  // The result columns of the SQL-statement row read last that lie beyond the record's fields,
  // as texts: whole numbers in decimal, other numbers in their shortest exact form, NULL as "".
  // Lists select their order values this way, so that the database computes them.
  const std::vector<std::string>& extraColumns() const { return extra_; }
  // Hands those values to `into` by exchange, for a reader that keeps them per row: the table
  // writes the next row's over the strings `into` held, so that neither allocates once their
  // room suffices. Until the next row is read, extraColumns() holds what `into` held.
  void swapExtraColumns(std::vector<std::string>& into) { extra_.swap(into); }
  // Ends the statement being read, for a reader that stops before its last row: an open
  // statement would keep its snapshot (on SQLite, the connection's read transaction).
  void endStatement();

  // The last failure of this table, for the error object ("" after success).
  const Status& lastStatus() const { return last_; }

  // The error object the class library reports this table's failures through (INIT hands one
  // to every table manager). The table layer only keeps the pointer; it never calls it.
  void setErrorSink(ErrorSink* sink) { errorSink_ = sink; }
  // The table's own error object, else the one handed to every table manager of the process
  // (managers are per thread, so those of threads that start later get it this way).
  ErrorSink* errorSink() const { return errorSink_ ? errorSink_ : defaultErrorSink_.load(); }
  static void setDefaultErrorSink(ErrorSink* sink) { defaultErrorSink_.store(sink); }
  static ErrorSink* defaultErrorSink() { return defaultErrorSink_.load(); }

  // Generic field access by column index, for lists, the expression evaluator and the screen.
  Type fieldType(int column) const { return decl_.columns()[column].type; }
  std::string fieldText(int column) const;  // dates as their day number, numbers shortest
  double fieldNumber(int column) const;
  void setFieldText(int column, std::string_view value);
  void setFieldNumber(int column, double value);
  rt::TextBase* textField(int column);
  const rt::TextBase* textField(int column) const;  // nullptr for a column that is no text
  void* fieldAddress(int column) {
    return static_cast<char*>(record_) + decl_.columns()[column].offset;
  }
  const void* fieldAddress(int column) const {
    return static_cast<const char*>(record_) + decl_.columns()[column].offset;
  }

  // Prepared statements of the session are dropped when the session goes.
  void dropStatements();

 private:
  struct Cursor;
  Status fail(Status s);
  // The failure a fault plan asks this statement to answer, or OK (see fault_plan.h).
  Status planned(FaultOp op);
  detail::Session* sessionOrFail();
  Status readDirection(int dir);
  Status readSqlRow();
  Status startBatch(int dir);
  void rememberIdentity();
  // update() of the columns whose bits are set (bit c: column c), or of every column.
  Status rewrite(uint64_t columns, bool every);

  const TableDecl& decl_;
  void* record_;
  Status last_;
  detail::Session* session_ = nullptr;  // where the statements below were prepared
  std::unordered_map<uint64_t, std::unique_ptr<detail::Prepared>> cache_;
  std::unique_ptr<Cursor> cursor_;
  // Primary-key values of the row last read or written, to find it again for update/delete.
  std::vector<std::string> identity_;
  bool haveIdentity_ = false;
  ErrorSink* errorSink_ = nullptr;  // see setErrorSink()
  static inline std::atomic<ErrorSink*> defaultErrorSink_{nullptr};
  std::vector<std::string> extra_;  // see extraColumns()
  friend class detail::StatementRows;
};

// The record struct R with its table manager: `RQU.NRO_RQU` is a field, `RQU.get(key)` an
// operation, both on this thread's instance.
template <class R>
class TableOf : public R, public Table {
 public:
  explicit TableOf(const TableDecl& decl) : R(), Table(decl, static_cast<R*>(this)) {}
  R& record() { return *this; }
  const R& record() const { return *this; }
  TableOf& operator=(const R& r) {
    R::operator=(r);
    return *this;
  }
};

}  // namespace db
