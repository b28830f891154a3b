/*
 * Runs one SQLite statement and hands its rows to a table's record one at a time. start takes a
 * prepared statement from the session's cache or prepares one, binds the values and makes the
 * first step, so the statement already stands on the row the next readInto copies. A statement
 * that can write is instead run to its end inside start, and its rows wait in ahead_. Either way
 * releaseStatement gives a cached statement back or finalizes a private one, and until then the
 * cache entry is marked busy.
 */
#include "db/detail/sqlite_rows.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "db/detail/fields.h"
#include "db/detail/session.h"
#include "db/detail/sql_text.h"
#include "db/table.h"

namespace db::detail {

namespace {
// A result column past the record's fields, for Table::extraColumns(), written over the text
// the column held for the row before (so that a string keeps its room from row to row).
void setExtra(std::string& out, int type, long long i, double d, std::string_view s) {
  // A long long takes at most 20 characters and a shortest-form double at most 24, as in
  // -1.7976931348623157e+308, so to_chars cannot run out of room and its error code is not looked
  // at.
  char buf[64];
  switch (type) {
    case SQLITE_INTEGER:
      out.assign(buf, std::to_chars(buf, buf + sizeof buf, i).ptr);
      break;
    case SQLITE_FLOAT:
      out.assign(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
      break;
    case SQLITE_NULL:
      out.clear();
      break;
    default:
      out.assign(s);
  }
}

Status driverError(sqlite3* h, std::string_view statement) {
  return fromDriver(std::runtime_error(std::string(sqlite3_errmsg(h)) + " while executing \"" +
                                       std::string(statement) + "\""));
}
}  // namespace

std::vector<std::string>& StatementRows::extraOf(Table& t) {
  return t.extra_;
}

// A cached statement keeps its placeholder map in valueOf, so a repeated run skips reading the
// names; a private one works them out each time.
bool SqliteRows::bind(const std::vector<SqlValue>& values, Status& err) {
  return bindValues(stmt_, values, err, cached_ ? &cached_->valueOf : nullptr);
}

namespace {
// $N and ?N take value N; a bare ? takes the value of its position; 0 for any other name.
size_t valueOfPlaceholder(sqlite3_stmt* st, int i) {
  const char* name = sqlite3_bind_parameter_name(st, i);
  if (!name) return static_cast<size_t>(i);
  // $2 gives 2, while $total gives 0 because strtoul finds no digits after the sign.
  return (name[0] == '$' || name[0] == '?') ? std::strtoul(name + 1, nullptr, 10) : 0;
}
}  // namespace

bool bindValues(void* statement, const std::vector<SqlValue>& values, Status& err,
                std::vector<size_t>* valueOf) {
  auto* st = static_cast<sqlite3_stmt*>(statement);
  const int n = sqlite3_bind_parameter_count(st);
  // A size that differs from the placeholder count means the map was not filled yet. It depends
  // only on the text, so it is filled once per cached statement.
  if (valueOf && valueOf->size() != static_cast<size_t>(n)) {
    valueOf->resize(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) (*valueOf)[i - 1] = valueOfPlaceholder(st, i);
  }
  for (int i = 1; i <= n; ++i) {
    const size_t k = valueOf ? (*valueOf)[i - 1] : valueOfPlaceholder(st, i);
    // With two values, $3 is refused here. With no values at all it is skipped, and SQLite reads
    // an unbound placeholder as NULL.
    if (k == 0 || k > values.size()) {
      if (values.empty()) continue;  // a statement handed without values binds nothing
      const char* name = sqlite3_bind_parameter_name(st, i);
      err = Status(Code::BadRequest, std::string("the statement's placeholder ") +
                                         (name ? name : "?") + " has no value");
      return false;
    }
    const SqlValue& v = values[k - 1];
    // SQLITE_TRANSIENT makes SQLite copy the text, since rows may still be stepped after the
    // caller's values are gone.
    if (v.kind == SqlValue::Kind::Text)
      sqlite3_bind_text(st, i, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
    else if (v.kind == SqlValue::Kind::Integer)
      sqlite3_bind_int64(st, i, v.integer);
    else
      sqlite3_bind_double(st, i, v.real);
  }
  return true;
}

bool SqliteRows::start(Session& s, std::string_view statement, const std::vector<SqlValue>& values,
                       Status& err) {
  finish();
  handle_ = s.native;
  auto* h = static_cast<sqlite3*>(handle_);
  const bool cache = !values.empty() || cachedByText(statement);
  CachedStatement* found = cache ? s.statements->find(statement) : nullptr;
  if (found && !found->busy) {
    stmt_ = found->handle;
    // Two readers stepping one sqlite3_stmt would share its position, so the mark sends a second
    // reader of the same text to prepare its own. It also keeps StatementCache::add from evicting
    // the entry.
    found->busy = true;
    cached_ = found;
  } else {
    // A text seen first, or one another reader is in the middle of: prepared now.
    sqlite3_stmt* st = nullptr;
    // A text whose entry is busy is not added again, as the index holds one entry per key. That
    // second statement stays private and is finalized on release.
    const bool keep = cache && !found;
    if (sqlite3_prepare_v3(h, statement.data(), static_cast<int>(statement.size()),
                           keep ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr) != SQLITE_OK) {
      // The message is copied before sqlite3_finalize, because later calls on the connection can
      // replace it.
      err = driverError(h, statement);
      if (st) sqlite3_finalize(st);
      return false;
    }
    stmt_ = st;
    if (keep) cached_ = s.statements->add({std::string(statement), st, "", true, {}});
  }
  if (!bind(values, err)) {
    finish();
    return false;
  }
  auto* st = static_cast<sqlite3_stmt*>(stmt_);
  // A writing statement is stepped to SQLITE_DONE before start returns, so it is not left open
  // between reads and a failure on a later row is reported here.
  const bool readAhead = !sqlite3_stmt_readonly(st);
  // A write the text did not tell (the table counted it a query) still never runs inside a
  // read snapshot.
  if (readAhead) endReadSnapshot(s);
  int rc = sqlite3_step(st);
  if (readAhead) {
    const int n = sqlite3_column_count(st);
    while (rc == SQLITE_ROW) {
      std::vector<Cell> row(n);
      for (int i = 0; i < n; ++i) {
        Cell& c = row[i];
        // The type is asked first: SQLite leaves it undefined once a value has been converted.
        c.type = sqlite3_column_type(st, i);
        if (c.type == SQLITE_INTEGER)
          c.i = sqlite3_column_int64(st, i);
        else if (c.type == SQLITE_FLOAT)
          c.d = sqlite3_column_double(st, i);
        else if (c.type != SQLITE_NULL) {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
          c.s.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
        }
      }
      ahead_.push_back(std::move(row));
      rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE) {
      err = driverError(h, statement);
      finish();
      return false;
    }
    // Not finish, which would also throw away the rows just gathered in ahead_.
    releaseStatement();
    hasRow_ = !ahead_.empty();
    return true;
  }
  if (rc == SQLITE_ROW) {
    hasRow_ = true;
  } else if (rc == SQLITE_DONE) {
    // No rows is still a success; hasRow_ is false afterwards, so the first readInto answers
    // EndOfData.
    finish();
  } else {
    err = driverError(h, statement);
    finish();
    return false;
  }
  return true;
}

// Converts by the type the value was stored with, then by the field's type. NULL becomes an empty
// text or 0.
void SqliteRows::fill(Table& t, int i, const Cell& c) {
  const Type ft = t.decl().columns()[i].type;
  switch (c.type) {
    case SQLITE_NULL:
      if (ft == Type::Text)
        t.textField(i)->clear();
      else
        t.setFieldNumber(i, 0);
      break;
    case SQLITE_INTEGER:
      if (ft == Type::Real)
        *static_cast<double*>(t.fieldAddress(i)) = static_cast<double>(c.i);
      else if (ft == Type::Text)
        t.setFieldNumber(i, static_cast<double>(c.i));
      else
        setFieldInt(t.fieldAddress(i), ft, c.i);
      break;
    case SQLITE_FLOAT:
      // The number holds the date's digits, so 20240315.0 becomes 20240315 and then an rt::Date.
      // setFieldNumber would store the number itself as the rt::Date.
      if (ft == Type::Date)
        *static_cast<rt::Date*>(t.fieldAddress(i)) =
            rt::dateFromYyyymmdd(static_cast<int32_t>(c.d));
      else
        t.setFieldNumber(i, c.d);
      break;
    default:
      if (ft == Type::Text)
        t.textField(i)->assign(c.s, t.decl().columns()[i].width);
      else if (ft == Type::Date)
        *static_cast<rt::Date*>(t.fieldAddress(i)) = rt::dateFromYyyymmdd(std::atoi(c.s.c_str()));
      else
        t.setFieldText(i, c.s);
  }
}

Status SqliteRows::readInto(Table& t) {
  if (!hasRow_) return Status(Code::EndOfData, "no more rows");
  const int fields = static_cast<int>(t.decl().columns().size());
  if (!ahead_.empty()) {
    const std::vector<Cell>& row = ahead_[nextAhead_++];
    // A row of 5 columns read into 3 fields gives n = 3 and 2 extra texts. A row with fewer
    // columns than fields leaves the remaining fields as they were.
    const int n = std::min(static_cast<int>(row.size()), fields);
    for (int i = 0; i < n; ++i) fill(t, i, row[i]);
    std::vector<std::string>& extra = extraOf(t);
    extra.resize(row.size() - n);
    for (size_t i = n; i < row.size(); ++i)
      setExtra(extra[i - n], row[i].type, row[i].i, row[i].d, row[i].s);
    countRowsRead(1);
    // finish clears ahead_, which row refers into, so it has to come after the last use of row.
    if (nextAhead_ >= ahead_.size()) finish();
    return Status::OK();
  }
  auto* st = static_cast<sqlite3_stmt*>(stmt_);
  const int n = std::min(sqlite3_column_count(st), fields);
  const auto& cols = t.decl().columns();
  for (int i = 0; i < n; ++i) {
    // Each value is asked for in the field's own type (the driver converts), so a column
    // costs one or two driver calls, and a text is copied once, straight into the record.
    switch (cols[i].type) {
      case Type::Text: {
        // The text is fetched before its length, since sqlite3_column_bytes then counts the bytes
        // of that converted text. A NULL column gives a null pointer and so an empty field.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const size_t bytes = p ? static_cast<size_t>(sqlite3_column_bytes(st, i)) : 0;
        static_cast<rt::TextBase*>(t.fieldAddress(i))
            ->assign(std::string_view(p ? p : "", bytes), cols[i].width);
        break;
      }
      case Type::Real:
        *static_cast<double*>(t.fieldAddress(i)) = sqlite3_column_double(st, i);
        break;
      default:
        setFieldInt(t.fieldAddress(i), cols[i].type, sqlite3_column_int64(st, i));
    }
  }
  const int columns = sqlite3_column_count(st);
  std::vector<std::string>& extra = extraOf(t);
  extra.resize(static_cast<size_t>(std::max(columns - n, 0)));
  for (int i = n; i < columns; ++i) {
    const int type = sqlite3_column_type(st, i);
    std::string_view text;
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT && type != SQLITE_NULL) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      text = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
    }
    setExtra(extra[i - n], type, type == SQLITE_INTEGER ? sqlite3_column_int64(st, i) : 0,
             type == SQLITE_FLOAT ? sqlite3_column_double(st, i) : 0, text);
  }
  countRowsRead(1);
  // Stepping now, after the copy, closes the statement together with its last row instead of on a
  // read that may never come. A driver error in this step becomes the answer of this call,
  // although the record is already filled.
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    Status result;
    if (rc != SQLITE_DONE)
      result = fromDriver(std::runtime_error(sqlite3_errmsg(static_cast<sqlite3*>(handle_))));
    finish();  // the statement ends here, so it pins no snapshot
    return result;
  }
  return Status::OK();
}

// stmt_ is cleared first, so a second call finds nothing to release.
void SqliteRows::releaseStatement() {
  auto* st = static_cast<sqlite3_stmt*>(stmt_);
  stmt_ = nullptr;
  if (!st) return;
  if (!cached_) {
    sqlite3_finalize(st);
    return;
  }
  // Back to the cache, reset: a reset statement holds no snapshot and no lock.
  sqlite3_reset(st);
  // Bindings outlive a reset; left in place, they would be seen by a later run that binds nothing.
  sqlite3_clear_bindings(st);
  cached_->busy = false;
  cached_ = nullptr;
}

void SqliteRows::finish() {
  releaseStatement();
  hasRow_ = false;
  ahead_.clear();
  nextAhead_ = 0;
}

}  // namespace db::detail
