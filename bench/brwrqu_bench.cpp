// The requisition browse over 100,000 requisitions with 1,000,000 items on SQLite: the time to
// open it (the frame's start, a page of requisitions and the items of the first one with their
// stock and quantity on order) and to move the highlighted requisition (the item list follows).
// Each reports the rows the table layer read per run or move, the statements it ran, and the
// peak resident memory. Each has its anchor ("/anchor"): the statements the figures need,
// written with the plain SQLite C API on the same database, each prepared once with its values
// bound: to open, a page of requisitions, the items of the first and the stock and quantity on
// order of each item (22 statements); to move, the items of another requisition and their
// figures (21).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "brwrqu_data.h"
#include "db/database.h"
#include "db/schema.h"
#include "gxdata/tables.h"
#include "keoserv/tables.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/window/display.h"
#include "sqlite_files.h"

namespace {

std::string dbPath() {
  static const std::string p = "/tmp/pavrq-brwrqu-bench-" + std::to_string(getpid()) + ".db";
  return p;
}

// Builds the data once for the run; the file goes when the program ends.
bool ensureData(benchmark::State& state) {
  static bool done = false;
  static std::string error;
  if (!done) {
    done = true;
    benchfiles::removeSqliteFiles(dbPath());
    std::atexit([] { benchfiles::removeSqliteFiles(dbPath()); });
    db::Status st = db::open("sqlite:" + dbPath());
    if (st.ok()) st = db::createSchema(gxdata::allTables());
    if (st.ok()) st = db::createSchema(keoserv::keoservTables());
    if (st.ok()) st = brwrqudata::grantAll();
    if (st.ok()) st = brwrqudata::loadBigData();
    if (!st.ok()) error = st.text();
  }
  brwrqudata::signIn();
  if (!error.empty()) state.SkipWithError(error.c_str());
  return error.empty();
}

// A user who answers every wait through `next`; messages take their default.
class BenchDisplay : public rt::Display {
 public:
  explicit BenchDisplay(std::function<rt::Event(rt::Window&)> next) : next_(std::move(next)) {}
  rt::Button message(const rt::MessageBox& box) override { return rt::defaultAnswer(box); }
  rt::StopAnswer stop(std::string_view) override { return rt::StopAnswer::GoOn; }
  bool openFile(std::string_view) override { return false; }

 protected:
  rt::Event waitForUser(rt::Window& w) override { return next_(w); }

 private:
  std::function<rt::Event(rt::Window&)> next_;
};

void reportStatements(benchmark::State& state, uint64_t before) {
  state.counters["statements"] =
      benchmark::Counter(static_cast<double>(db::statementsRunOnThisThread() - before),
                         benchmark::Counter::kAvgIterations);
}

void reportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Opening: each iteration runs the browse until it first waits for the user, then closes it.
void BM_OpenBrwRQU(benchmark::State& state) {
  if (!ensureData(state)) return;
  BenchDisplay closeAtOnce([](rt::Window&) { return rt::Event::of(rt::EventKind::CloseWindow); });
  rt::ScopedDisplay use(closeAtOnce);
  const uint64_t before = db::rowsReadOnThisThread();
  const uint64_t statements = db::statementsRunOnThisThread();
  for (auto _ : state) pavrq::BrwRQU();
  state.counters["rows_read"] = benchmark::Counter(
      static_cast<double>(db::rowsReadOnThisThread() - before), benchmark::Counter::kAvgIterations);
  reportStatements(state, statements);
  reportMemory(state);
}
BENCHMARK(BM_OpenBrwRQU)->Name("brwrqu/open")->Unit(benchmark::kMicrosecond);

// Moving: one browse; each iteration is one wait of the user, who highlights another
// requisition of the page (rows 2 to 20 in turn), and the browse's answer to it.
void BM_MoveHighlightedRequisition(benchmark::State& state) {
  if (!ensureData(state)) return;
  int row = 1;
  uint64_t before = 0, statements = 0;
  bool started = false;
  BenchDisplay mover([&](rt::Window& w) {
    if (!started) {
      started = true;
      before = db::rowsReadOnThisThread();
      statements = db::statementsRunOnThisThread();
    }
    if (!state.KeepRunning()) return rt::Event::of(rt::EventKind::CloseWindow);
    row = row % 20 + 1;
    rt::Control& list = *w.find("?Browse:1");
    list.list.selected = row;
    rt::Event e = rt::Event::of(rt::EventKind::NewSelection, list.id);
    e.row = row;
    return e;
  });
  {
    rt::ScopedDisplay use(mover);
    pavrq::BrwRQU();
  }
  state.counters["rows_read"] = benchmark::Counter(
      static_cast<double>(db::rowsReadOnThisThread() - before), benchmark::Counter::kAvgIterations);
  reportStatements(state, statements);
  reportMemory(state);
}
BENCHMARK(BM_MoveHighlightedRequisition)->Name("brwrqu/move")->Unit(benchmark::kMicrosecond);

// ----- The anchor. -----

// The statements the browse's figures need, each prepared once on a connection of its own.
class RawBrowse {
 public:
  RawBrowse() {
    if (sqlite3_open_v2(dbPath().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + dbPath());
    requisitions_ = prepare(
        "SELECT *, RQU.NRO_RQU, RQU.CNSRQU FROM RQU WHERE RQU.COMPANIA = ?1 AND RQU.BODEGA = ?2 "
        "AND (RQU.ESTADO = '1') ORDER BY RQU.NRO_RQU, RQU.CNSRQU LIMIT 20");
    items_ = prepare(
        "SELECT *, RQUI.ITEM_RQU FROM RQUI WHERE RQUI.CNSRQU = ?1 ORDER BY RQUI.ITEM_RQU "
        "LIMIT 20");
    stock_ = prepare(
        "SELECT SAI.ANO, SAI.MES, SUM(SAI.Q_INICIAL), SUM(SAI.EXIST) FROM SAI WHERE "
        "SAI.COMPANIA = ?1 AND SAI.BODEGA = ?2 AND SAI.ARTICULO = ?3 AND (SAI.ANO < ?4 OR "
        "(SAI.ANO = ?4 AND SAI.MES <= ?5)) GROUP BY SAI.ANO, SAI.MES ORDER BY SAI.ANO DESC, "
        "SAI.MES DESC LIMIT 1");
    onOrder_ = prepare(
        "SELECT SUM(OCPI.Q_ORDENADA - OCPI.Q_RECIBIDA) FROM OCPI, OCP WHERE OCP.CNSOCP = "
        "OCPI.CNSOCP AND OCP.COMPANIA = ?1 AND OCP.BODEGA = ?2 AND OCPI.ARTICULO = ?3 AND "
        "OCP.ESTADO <> 'X' AND OCPI.Q_ORDENADA > OCPI.Q_RECIBIDA");
    for (sqlite3_stmt* st : {requisitions_, stock_, onOrder_}) {
      sqlite3_bind_text(st, 1, "C01", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, "01", -1, SQLITE_STATIC);
    }
    sqlite3_bind_text(stock_, 4, "2026", -1, SQLITE_STATIC);
    sqlite3_bind_text(stock_, 5, "03", -1, SQLITE_STATIC);
  }
  ~RawBrowse() {
    for (sqlite3_stmt* st : {requisitions_, items_, stock_, onOrder_}) sqlite3_finalize(st);
    sqlite3_close(db_);
  }

  // A page of requisitions and the items of the first: 22 statements.
  void open() {
    const int cnsColumn = sqlite3_column_count(requisitions_) - 1;
    rows(requisitions_, requisitionRows_);
    if (!requisitionRows_.empty()) move(requisitionRows_.front()[cnsColumn]);
  }
  // The items of the requisition and the figures of each: 21 statements.
  void move(const std::string& requisition) {
    sqlite3_bind_text(items_, 1, requisition.c_str(), -1, SQLITE_TRANSIENT);
    rows(items_, itemRows_);
    for (const std::vector<std::string>& item : itemRows_) {
      const std::string& article = item[articleColumn_];
      for (sqlite3_stmt* st : {stock_, onOrder_}) {
        sqlite3_bind_text(st, 3, article.c_str(), -1, SQLITE_TRANSIENT);
        rows(st, figures_);
      }
    }
  }
  std::string requisition(int row) {
    open();
    return requisitionRows_.at(row)[sqlite3_column_count(requisitions_) - 1];
  }

 private:
  sqlite3_stmt* prepare(const char* text) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    return st;
  }
  // Every column of every row, as texts kept from one run to the next.
  static void rows(sqlite3_stmt* st, std::vector<std::vector<std::string>>& out) {
    size_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (out.size() <= n) out.emplace_back();
      std::vector<std::string>& r = out[n++];
      const int columns = sqlite3_column_count(st);
      r.resize(columns);
      for (int c = 0; c < columns; ++c) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        r[c].assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
      }
    }
    sqlite3_reset(st);
    out.resize(n);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt *requisitions_ = nullptr, *items_ = nullptr, *stock_ = nullptr, *onOrder_ = nullptr;
  const int articleColumn_ = 2;  // CNSRQU, ITEM_RQU, ARTICULO...
  std::vector<std::vector<std::string>> requisitionRows_, itemRows_, figures_;
};

void BM_OpenAnchor(benchmark::State& state) {
  if (!ensureData(state)) return;
  RawBrowse raw;
  for (auto _ : state) raw.open();
}
BENCHMARK(BM_OpenAnchor)->Name("brwrqu/open/anchor")->Unit(benchmark::kMicrosecond);

void BM_MoveAnchor(benchmark::State& state) {
  if (!ensureData(state)) return;
  RawBrowse raw;
  std::vector<std::string> requisitions;
  for (int row = 0; row < 20; ++row) requisitions.push_back(raw.requisition(row));
  int row = 0;
  for (auto _ : state) {
    row = (row + 1) % 20;
    raw.move(requisitions[row]);
  }
}
BENCHMARK(BM_MoveAnchor)->Name("brwrqu/move/anchor")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
