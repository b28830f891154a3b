// The assignment working list (AsignaRQU) and the review (RevAssgRQU) over 100,000 requisitions
// with 1,000,000 items on SQLite (the requisition browse's data set): the time to open each
// (the frame's start, a page of requisitions with their checks, the items of the first one)
// and to page its requisition list down, against plain SQLite reading the same pages with the
// same conditions in the same run. Each reports the rows the table layer read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brwrqu_data.h"
#include "db/database.h"
#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "keoserv/tables.h"
#include "pavrq/assignment/assignment_windows.h"
#include "runtime/window/display.h"
#include "sqlite_files.h"

namespace {

std::string dbPath() {
  static const std::string p = "/tmp/pavrq-assignment-bench-" + std::to_string(getpid()) + ".db";
  return p;
}

void signIn() {
  brwrqudata::signIn();
  GLO::TIPASIG = "Global";
}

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
    for (const char* p : {"pavrq:AsignaRQU", "Pavrq:RevAssgRQU"})
      if (st.ok()) st = pavrqtest::grant(p, pavrqtest::kAllRights);
    if (st.ok()) st = brwrqudata::loadBigData();
    if (!st.ok()) error = st.text();
  }
  signIn();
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

void countRows(benchmark::State& state, uint64_t before) {
  state.counters["rows_read"] = benchmark::Counter(
      static_cast<double>(db::rowsReadOnThisThread() - before), benchmark::Counter::kAvgIterations);
}

// Opening: each iteration runs the window until it first waits for the user, then closes it.
void open(benchmark::State& state, void (*procedure)()) {
  if (!ensureData(state)) return;
  BenchDisplay closeAtOnce([](rt::Window&) { return rt::Event::of(rt::EventKind::CloseWindow); });
  rt::ScopedDisplay use(closeAtOnce);
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) procedure();
  countRows(state, before);
}
void BM_OpenAsignaRQU(benchmark::State& state) {
  open(state, pavrq::AsignaRQU);
}
void BM_OpenRevAssgRQU(benchmark::State& state) {
  open(state, pavrq::RevAssgRQU);
}
BENCHMARK(BM_OpenAsignaRQU)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenRevAssgRQU)->Unit(benchmark::kMicrosecond);

// Paging: one window; each iteration is one PageDown on the requisition list and the window's
// answer to it (the item list follows the new highlight).
void page(benchmark::State& state, void (*procedure)()) {
  if (!ensureData(state)) return;
  uint64_t before = 0;
  bool started = false;
  BenchDisplay pager([&](rt::Window& w) {
    if (!started) {
      started = true;
      before = db::rowsReadOnThisThread();
    }
    if (!state.KeepRunning()) return rt::Event::of(rt::EventKind::CloseWindow);
    rt::Control& list = *w.find("?Browse:1");
    w.select(list.id);
    rt::Event e = rt::Event::of(rt::EventKind::AlertKey, list.id);
    e.key = 34;  // PageDown
    return e;
  });
  {
    rt::ScopedDisplay use(pager);
    procedure();
  }
  countRows(state, before);
}
void BM_PageAsignaRQU(benchmark::State& state) {
  page(state, pavrq::AsignaRQU);
}
void BM_PageRevAssgRQU(benchmark::State& state) {
  page(state, pavrq::RevAssgRQU);
}
BENCHMARK(BM_PageAsignaRQU)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageRevAssgRQU)->Unit(benchmark::kMicrosecond);

// ----- The same pages in plain SQLite. -----

// The pages as an application writing its own SQL reads them: each statement prepared from its
// text, its values bound, stepped to the end with every column read as text, finalized.
struct Raw {
  sqlite3* h = nullptr;
  std::string requisitionSql, itemSql;
  int64_t rows = 0;
  std::vector<int> keyColumns;  // the RQU columns of the order, last one the internal key
  std::vector<std::string> last;
  std::string firstKey;

  bool open() {
    return sqlite3_open_v2(dbPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  }
  ~Raw() { sqlite3_close(h); }
  void run(const std::string& sql, const std::vector<std::string>& values,
           const std::function<void(sqlite3_stmt*)>& perRow = {}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
    for (size_t i = 0; i < values.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i) + 1, values[i].c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const int n = sqlite3_column_count(st);
      for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
      if (perRow) perRow(st);
      ++rows;
    }
    sqlite3_finalize(st);
  }
  // One page of requisitions after the last one read, the first one's items and first item.
  void pageAfter() {
    last.resize(keyColumns.size());
    firstKey.clear();
    run(requisitionSql, last, [&](sqlite3_stmt* st) {
      for (size_t i = 0; i < last.size(); ++i) {
        const unsigned char* v = sqlite3_column_text(st, keyColumns[i]);
        last[i] = v ? reinterpret_cast<const char*>(v) : "";
      }
      if (firstKey.empty()) firstKey = last.back();
    });
    run(itemSql, {firstKey});
    run("SELECT TRAMITE FROM RQUI WHERE CNSRQU = ? ORDER BY ITEM_RQU LIMIT 1", {firstKey});
  }
};

const char* kRequisitionPage =
    "SELECT * FROM RQU WHERE RQU.COMPANIA = 'C01' AND RQU.BODEGA = '01' AND "
    "EXISTS (SELECT 1 FROM RQUI WHERE RQUI.CNSRQU = RQU.CNSRQU AND "
    "COALESCE(RQUI.TRAMITE, '') <= '1') AND (RQU.NRO_RQU, RQU.CNSRQU) > (?, ?) "
    "ORDER BY RQU.NRO_RQU, RQU.CNSRQU LIMIT 20";
const char* kUnassignedItems =
    "SELECT * FROM RQUI WHERE RQUI.CNSRQU = ? AND NOT EXISTS (SELECT 1 FROM RQUZ WHERE "
    "RQUZ.CNSRQU = RQUI.CNSRQU AND RQUZ.ITEM_RQU = RQUI.ITEM_RQU AND "
    "RQUZ.ARTICULO = RQUI.ARTICULO) ORDER BY RQUI.ITEM_RQU LIMIT 20";
const char* kReviewPage =
    "SELECT * FROM RQU WHERE RQU.COMPANIA = 'C01' AND RQU.BODEGA = '01' AND "
    "EXISTS (SELECT 1 FROM RQUI WHERE RQUI.CNSRQU = RQU.CNSRQU AND "
    "COALESCE(RQUI.TRAMITE, '') <= '2') AND (RQU.ESTADO, RQU.NRO_RQU, RQU.CNSRQU) > (?, ?, ?) "
    "ORDER BY RQU.ESTADO, RQU.NRO_RQU, RQU.CNSRQU LIMIT 20";
const char* kReviewItems =
    "SELECT * FROM RQUI WHERE RQUI.CNSRQU = ? AND COALESCE(RQUI.TRAMITE, '') <= '2' "
    "ORDER BY RQUI.ITEM_RQU LIMIT 20";

void raw(benchmark::State& state, const char* requisitionSql, const char* itemSql,
         std::vector<int> keyColumns, bool paging) {
  if (!ensureData(state)) return;
  Raw r;
  r.keyColumns = std::move(keyColumns);
  r.requisitionSql = requisitionSql;
  r.itemSql = itemSql;
  if (!r.open()) {
    state.SkipWithError("cannot open the data");
    return;
  }
  for (auto _ : state) {
    const int64_t before = r.rows;
    if (!paging) r.last.clear();
    r.pageAfter();
    if (r.rows - before < 20) r.last.clear();  // the end: the next page is the first again
  }
  state.counters["rows_read"] =
      benchmark::Counter(static_cast<double>(r.rows), benchmark::Counter::kAvgIterations);
}
void BM_RawOpenAsignaRQU(benchmark::State& state) {
  raw(state, kRequisitionPage, kUnassignedItems, {3, 0}, false);
}
void BM_RawPageAsignaRQU(benchmark::State& state) {
  raw(state, kRequisitionPage, kUnassignedItems, {3, 0}, true);
}
void BM_RawOpenRevAssgRQU(benchmark::State& state) {
  raw(state, kReviewPage, kReviewItems, {11, 3, 0}, false);
}
void BM_RawPageRevAssgRQU(benchmark::State& state) {
  raw(state, kReviewPage, kReviewItems, {11, 3, 0}, true);
}
BENCHMARK(BM_RawOpenAsignaRQU)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPageAsignaRQU)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawOpenRevAssgRQU)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPageRevAssgRQU)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
