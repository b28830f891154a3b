/*
 * Reads BRWM a page at a time by key values, over SQLite or PostgreSQL, through one shared page
 * logic. Pages keeps the current page in rows_, in ascending name and id order, and asks a
 * backend's run() to fill batch_, which it then swaps or merges into rows_. Each backend prepares
 * five statements in its constructor and picks one by the numeric value of Which. The position to
 * continue from is taken from the rows themselves, so no offset is counted.
 */
#include "browse_raw.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace browseraw {

namespace {

// Must equal the number of columns in the SELECT list. Cells 8 and 9 are the name and id that
// run() binds as values 4 and 5.
constexpr int kCells = 10;

// The statements, with the placeholder of value i written by `ph` (1: company, 2: warehouse,
// 3: state, 4 and 5: the name and id to continue from).
struct Texts {
  std::string first, last, next, previous, locate;
};

Texts texts(const std::string& (*ph)(int), int page) {
  const std::string limit = " LIMIT " + std::to_string(page);
  const std::string base =
      "SELECT ID, CIA, BOD, NOMBRE, ESTADO, NUM, FECHA, GRUPO, BRWM.NOMBRE, BRWM.ID FROM BRWM "
      "WHERE BRWM.CIA = " +
      ph(1) + " AND BRWM.BOD = " + ph(2) + " AND (BRWM.ESTADO = " + ph(3) + ")";
  // The id breaks ties between equal names, so the order is total and a page can resume exactly
  // after one row.
  const std::string up = " ORDER BY BRWM.NOMBRE, BRWM.ID" + limit;
  const std::string down = " ORDER BY BRWM.NOMBRE DESC, BRWM.ID DESC" + limit;
  // The order follows the fields of Texts. The row comparison does the continuing: after ("Ana",
  // 7) come other "Ana" rows with a greater id, then later names. The bound on NOMBRE alone is
  // implied by it and drops no row.
  return {base + up, base + down,
          base + " AND BRWM.NOMBRE >= " + ph(4) + " AND (BRWM.NOMBRE, BRWM.ID) > (" + ph(4) + ", " +
              ph(5) + ")" + up,
          base + " AND BRWM.NOMBRE <= " + ph(4) + " AND (BRWM.NOMBRE, BRWM.ID) < (" + ph(4) + ", " +
              ph(5) + ")" + down,
          base + " AND BRWM.NOMBRE >= " + ph(4) + up};
}

// Slot 0 is filler, so that i is the placeholder's own number.
const std::string& sqlitePh(int i) {
  static const std::string p[] = {"", "?1", "?2", "?3", "?4", "?5"};
  return p[i];
}
const std::string& pgPh(int i) {
  static const std::string p[] = {"", "$1", "$2", "$3", "$4", "$5"};
  return p[i];
}

// The page logic both backends share: a statement answers rows into batch_ in the order read.
class Pages : public RawPages {
 public:
  explicit Pages(int page) : page_(page) {}

  int first() override {
    run(Which::First, nullptr);
    // The old page goes into batch_, where the next run overwrites its rows and can reuse their
    // storage.
    rows_.swap(batch_);
    return static_cast<int>(rows_.size());
  }
  int last() override {
    run(Which::Last, nullptr);
    // Read in descending order to get the end of the range; turned round to ascending for rows_.
    std::reverse(batch_.begin(), batch_.end());
    rows_.swap(batch_);
    return static_cast<int>(rows_.size());
  }
  int next() override {
    if (rows_.empty()) return first();
    // The pointer is into rows_, so run() may write only batch_ while it reads the position.
    run(Which::Next, &rows_.back());
    const int n = static_cast<int>(batch_.size());
    if (n == 0) return 0;  // the last page stays
    // The page slides by what came in: with 20 rows held and 5 read, the first 5 go and the new 5
    // follow the other 15.
    rows_.erase(rows_.begin(), rows_.begin() + std::min(n, static_cast<int>(rows_.size())));
    for (RawRow& r : batch_) rows_.push_back(std::move(r));
    return n;
  }
  int previous() override {
    if (rows_.empty()) return last();
    run(Which::Previous, &rows_.front());
    const int n = static_cast<int>(batch_.size());
    if (n == 0) return 0;
    std::reverse(batch_.begin(), batch_.end());
    // Room left for old rows: with a page of 20 and 5 read, the first 15 old rows stay behind the
    // new ones.
    const int keep = std::max(0, page_ - n);
    for (int i = 0; i < keep && i < static_cast<int>(rows_.size()); ++i)
      batch_.push_back(std::move(rows_[i]));
    rows_.swap(batch_);
    return n;
  }
  int locate(const std::string& value) override {
    located_.cells.assign(kCells, std::string());
    located_.cells[8] = value;
    // Binds the name only; the id cell plays no part in this statement.
    run(Which::Locate, &located_);
    rows_.swap(batch_);
    if (static_cast<int>(rows_.size()) < page_) {
      // Near the end: the rows before fill the page up.
      RawRow from = rows_.empty() ? located_ : rows_.front();
      run(Which::Previous, &from);
      const int more =
          std::min(static_cast<int>(batch_.size()), page_ - static_cast<int>(rows_.size()));
      // Cut before reversing: the batch runs from the nearest row backwards, so this keeps the
      // nearest. With a page of 20 and 6 rows found, 14 are kept.
      batch_.resize(more);
      std::reverse(batch_.begin(), batch_.end());
      for (RawRow& r : rows_) batch_.push_back(std::move(r));
      rows_.swap(batch_);
    }
    return static_cast<int>(rows_.size());
  }

 protected:
  // The values index statements_ and names_, so their order must match the lists in both backend
  // constructors.
  enum class Which { First, Last, Next, Previous, Locate };
  // Runs statement `which` with the position of `from` (its name and id), rows into batch_.
  virtual void run(Which which, const RawRow* from) = 0;
  int page_;
  RawRow located_;
};

class SqlitePages : public Pages {
 public:
  SqlitePages(const std::string& path, int page) : Pages(page) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
    const Texts t = texts(sqlitePh, page);
    for (const std::string* s : {&t.first, &t.last, &t.next, &t.previous, &t.locate}) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v3(db_, s->c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
          SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
      // Bound once here: sqlite3_reset keeps bindings, so run() sets only values 4 and 5.
      sqlite3_bind_text(st, 1, "C1", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, "01", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, "1", -1, SQLITE_STATIC);
      statements_.push_back(st);
    }
  }
  ~SqlitePages() override {
    // Statements are finalized first, since sqlite3_close refuses to close a connection that still
    // has some.
    for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }

 protected:
  void run(Which which, const RawRow* from) override {
    sqlite3_stmt* st = statements_[static_cast<int>(which)];
    if (from) {
      sqlite3_bind_text(st, 4, from->cells[8].data(), static_cast<int>(from->cells[8].size()),
                        SQLITE_TRANSIENT);
      // The locate statement has no fifth placeholder.
      if (which != Which::Locate)
        sqlite3_bind_text(st, 5, from->cells[9].data(), static_cast<int>(from->cells[9].size()),
                          SQLITE_TRANSIENT);
    }
    size_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (batch_.size() <= n) batch_.emplace_back();
      RawRow& r = batch_[n++];
      r.cells.resize(kCells);
      for (int c = 0; c < kCells; ++c) {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form. A
        // NULL column becomes an empty cell.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        r.cells[c].assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
      }
    }
    // A statement must be reset before values can be bound to it again.
    sqlite3_reset(st);
    // Drops rows left over from a longer earlier batch.
    batch_.resize(n);
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

class PostgresPages : public Pages {
 public:
  PostgresPages(const std::string& uri, int page) : Pages(page) {
    conn_ = PQconnectdb(uri.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_));
    const Texts t = texts(pgPh, page);
    int i = 0;
    for (const std::string* s : {&t.first, &t.last, &t.next, &t.previous, &t.locate}) {
      const std::string name = "browse_raw_" + std::to_string(i++);
      // With no parameter types given, the server infers them from the statement.
      PGresult* r = PQprepare(conn_, name.c_str(), s->c_str(), 0, nullptr);
      if (PQresultStatus(r) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn_));
      PQclear(r);
      names_.push_back(name);
    }
  }
  ~PostgresPages() override { PQfinish(conn_); }

 protected:
  void run(Which which, const RawRow* from) override {
    const int w = static_cast<int>(which);
    const char* values[5] = {"C1", "01", "1", nullptr, nullptr};
    // The count must match the statement's placeholders: 3 for the first and last page, 4 to
    // locate, 5 to continue.
    int count = 3;
    if (from) {
      values[3] = from->cells[8].c_str();
      count = 4;
      if (which != Which::Locate) {
        values[4] = from->cells[9].c_str();
        count = 5;
      }
    }
    PGresult* r = PQexecPrepared(conn_, names_[w].c_str(), count, values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn_));
    const int n = PQntuples(r);
    if (static_cast<int>(batch_.size()) < n) batch_.resize(n);
    for (int i = 0; i < n; ++i) {
      RawRow& row = batch_[i];
      row.cells.resize(kCells);
      for (int c = 0; c < kCells; ++c)
        row.cells[c].assign(PQgetvalue(r, i, c), static_cast<size_t>(PQgetlength(r, i, c)));
    }
    // The cell texts belong to the result, so they are copied out before it is cleared.
    PQclear(r);
    batch_.resize(n);
  }

 private:
  PGconn* conn_ = nullptr;
  std::vector<std::string> names_;
};

}  // namespace

// Opening and preparing happen in the constructor, so a failure of either reaches the caller as
// std::runtime_error. The page size is written into the statements and stays fixed for the
// object's life.
std::unique_ptr<RawPages> sqlitePages(const std::string& path, int pageSize) {
  return std::make_unique<SqlitePages>(path, pageSize);
}

std::unique_ptr<RawPages> postgresPages(const std::string& uri, int pageSize) {
  return std::make_unique<PostgresPages>(uri, pageSize);
}

}  // namespace browseraw
