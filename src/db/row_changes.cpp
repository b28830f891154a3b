#include "db/row_changes.h"

#include <charconv>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "db/decl.h"
#include "runtime/date.h"

namespace db {

namespace {

// Rows beyond this many per table are forgotten; a reader that is further behind reads the
// table again, which costs less than applying that many changes one by one.
constexpr size_t kRowsKept = 512;

struct RowWrite {
  uint64_t number;
  std::thread::id writer;
  std::vector<std::string> key;
};

struct TableLog {
  uint64_t last = 0;       // the last write of any kind
  uint64_t whole = 0;      // the last write that named no row
  uint64_t forgotten = 0;  // the newest row write no longer kept
  std::deque<RowWrite> rows;
};

struct Log {
  std::mutex mutex;
  uint64_t counter = 0;
  uint64_t everything = 0;  // the last write that marked every table
  std::map<std::string, TableLog, std::less<>> tables;
};

Log& log() {
  static Log l;
  return l;
}

TableLog& tableLog(Log& l, std::string_view table) {
  auto it = l.tables.find(table);
  if (it == l.tables.end()) it = l.tables.emplace(std::string(table), TableLog{}).first;
  return it->second;
}

void addRow(Log& l, TableLog& t, std::thread::id writer, std::vector<std::string> key) {
  t.last = ++l.counter;
  t.rows.push_back({t.last, writer, std::move(key)});
  if (t.rows.size() > kRowsKept) {
    t.forgotten = t.rows.front().number;
    t.rows.pop_front();
  }
}

// The write number at which this thread's transaction began (0: none open).
thread_local uint64_t transactionStart = 0;
// Writes of the open transaction that named no row: noted again at its end like its rows.
thread_local std::vector<std::string> wholeInTransaction;
thread_local bool everyInTransaction = false;

}  // namespace

uint64_t lastWriteTo(std::string_view table) {
  Log& l = log();
  std::lock_guard<std::mutex> lock(l.mutex);
  auto it = l.tables.find(table);
  const uint64_t own = it == l.tables.end() ? 0 : it->second.last;
  return std::max(own, l.everything);
}

bool rowsWrittenSince(std::string_view table, uint64_t since,
                      std::vector<std::vector<std::string>>& keys) {
  Log& l = log();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.everything > since) return false;
  auto it = l.tables.find(table);
  if (it == l.tables.end()) return true;
  const TableLog& t = it->second;
  if (t.whole > since || t.forgotten > since) return false;
  for (auto w = t.rows.rbegin(); w != t.rows.rend() && w->number > since; ++w)
    keys.push_back(w->key);
  return true;
}

namespace detail {

void noteRowWritten(const TableDecl& table, const std::vector<std::string>& identity) {
  const Key* pk = table.primary();
  if (!pk || identity.size() != pk->parts.size()) return noteTableWritten(table.name());
  std::vector<std::string> key = identity;
  for (size_t i = 0; i < key.size(); ++i) {
    if (table.columns()[pk->parts[i].column].type != Type::Date) continue;
    double day = 0;
    std::from_chars(key[i].data(), key[i].data() + key[i].size(), day);
    key[i] = std::to_string(rt::yyyymmddOf(static_cast<rt::Date>(day)));
  }
  Log& l = log();
  std::lock_guard<std::mutex> lock(l.mutex);
  addRow(l, tableLog(l, table.name()), std::this_thread::get_id(), std::move(key));
}

void noteTableWritten(std::string_view table) {
  Log& l = log();
  std::lock_guard<std::mutex> lock(l.mutex);
  TableLog& t = tableLog(l, table);
  t.last = t.whole = ++l.counter;
  if (transactionStart != 0) wholeInTransaction.emplace_back(table);
}

void noteEveryTableWritten() {
  Log& l = log();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.everything = ++l.counter;
  if (transactionStart != 0) everyInTransaction = true;
}

void noteTransactionBegun() {
  Log& l = log();
  std::lock_guard<std::mutex> lock(l.mutex);
  transactionStart = l.counter + 1;
}

void noteTransactionEnded() {
  Log& l = log();
  std::lock_guard<std::mutex> lock(l.mutex);
  const uint64_t start = transactionStart;
  transactionStart = 0;
  if (start == 0) return;
  // A reader on another connection may have read the tables again before the commit (or the
  // rollback), when the writes were not yet (or no longer) there.
  if (std::exchange(everyInTransaction, false)) l.everything = ++l.counter;
  for (const std::string& name : wholeInTransaction) {
    TableLog& t = tableLog(l, name);
    t.last = t.whole = ++l.counter;
  }
  wholeInTransaction.clear();
  const std::thread::id me = std::this_thread::get_id();
  for (auto& [name, t] : l.tables) {
    if (t.forgotten >= start) {
      // Some of its rows are no longer named: the whole table counts as written.
      t.last = t.whole = ++l.counter;
      continue;
    }
    // Rows are kept in the order of their numbers: the transaction's are at the end.
    auto first = t.rows.end();
    while (first != t.rows.begin() && std::prev(first)->number >= start) --first;
    if (first == t.rows.end()) continue;
    std::vector<std::vector<std::string>> again;
    for (auto w = first; w != t.rows.end(); ++w)
      if (w->writer == me) again.push_back(w->key);
    for (std::vector<std::string>& key : again) addRow(l, t, me, std::move(key));
  }
}

}  // namespace detail

}  // namespace db
