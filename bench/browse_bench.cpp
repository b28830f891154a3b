// A browse view over 1,000,000 rows on SQLite: the time to open a list (its first page), to
// page down and up, to jump with a locator, and to open and page in an order expression that
// no index serves. Each reports the rows the table layer read per move, which stays a page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "browse_test_tables.h"
#include "classlib/view.h"
#include "db/database.h"
#include "db/schema.h"
#include "db/table.h"

namespace {

constexpr int kPage = 20;

// The million-row table of the browse tests, built here the same way.
using browsetest::BigRows;

std::string dbPath() {
  static const std::string p = "/tmp/pavrq-browse-bench-" + std::to_string(getpid()) + ".db";
  return p;
}

void ensureData() {
  static bool done = false;
  if (done) return;
  done = true;
  std::filesystem::remove(dbPath());
  db::open("sqlite:" + dbPath());
  browsetest::loadMillionRows();
}

// The requisition list's shape: the user's company and warehouse as the range, the state
// filter in SQL, the name order with a step locator.
struct List {
  BigRows t;
  classlib::BrowseView view{t};
  explicit List(bool range) {
    view.addOrder(&t.BRMLLAVE, classlib::LocatorKind::Step, "BRM:NOMBRE");
    t.CIA = "C1";
    t.BOD = "01";
    if (range) view.setRange(2);
    view.setFilter("(BRM:ESTADO =  '1')");
  }
};

void check(benchmark::State& state, const db::Status& st) {
  if (!st.ok()) state.SkipWithError(st.text().c_str());
}

void reportRows(benchmark::State& state, uint64_t before) {
  state.counters["rows_read"] = benchmark::Counter(
      static_cast<double>(db::rowsReadOnThisThread() - before), benchmark::Counter::kAvgIterations);
}

void BM_Open(benchmark::State& state) {
  ensureData();
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) {
    List l(true);
    check(state, l.view.readPage(classlib::Page::First, kPage));
  }
  reportRows(state, before);
}

void BM_PageDown(benchmark::State& state) {
  ensureData();
  List l(true);
  check(state, l.view.readPage(classlib::Page::First, kPage));
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) check(state, l.view.readPage(classlib::Page::Next, kPage));
  reportRows(state, before);
}

void BM_PageUp(benchmark::State& state) {
  ensureData();
  List l(true);
  check(state, l.view.readPage(classlib::Page::Last, kPage));
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) check(state, l.view.readPage(classlib::Page::Previous, kPage));
  reportRows(state, before);
}

void BM_Locate(benchmark::State& state) {
  ensureData();
  List l(true);
  std::mt19937 rng(5);
  const char* prefixes[] = {"nombre ", "Nombre ", "NOMBRE "};
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) {
    const std::string typed = prefixes[rng() % 3] + std::to_string(rng() % 1000);
    check(state, l.view.locate(typed, kPage));
  }
  reportRows(state, before);
}

// An order expression the database sorts for every page (no index serves UPPER()): with the
// range, SQLite reads the range through its index; without, it scans the table.
void BM_OrderExpressionOpen(benchmark::State& state) {
  ensureData();
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) {
    List l(state.range(0) != 0);
    check(state, l.view.applyOrder("+UPPER(BRM:NOMBRE),-BRM:NUM"));
    check(state, l.view.readPage(classlib::Page::First, kPage));
  }
  reportRows(state, before);
}

void BM_OrderExpressionPageDown(benchmark::State& state) {
  ensureData();
  List l(state.range(0) != 0);
  check(state, l.view.applyOrder("+UPPER(BRM:NOMBRE),-BRM:NUM"));
  check(state, l.view.readPage(classlib::Page::First, kPage));
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) check(state, l.view.readPage(classlib::Page::Next, kPage));
  reportRows(state, before);
}

BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Locate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderExpressionOpen)->ArgName("range")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderExpressionPageDown)
    ->ArgName("range")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  db::close();
  db::disconnectThisThread();
  std::filesystem::remove(dbPath());
  std::filesystem::remove(dbPath() + "-wal");
  std::filesystem::remove(dbPath() + "-shm");
  return 0;
}
