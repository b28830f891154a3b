// A browse view over 1,000, 100,000 and 1,000,000 rows: the time to open a list (its first
// page), to page down and up and to jump with a locator, each against its anchor (the same
// keyset page with the plain C API, prepared once, values bound, on the same database), and
// to open and page in an order expression that no index serves. Each view benchmark reports
// the rows the table layer read per move, which stays a page. SQLite always; PostgreSQL too
// when PAVRQ_TEST_PG names a database (its BRWM table is dropped and built again).
//
// Names: browse/<backend>/<rows>/<move>, and the anchor's with "/anchor" after them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "browse_raw.h"
#include "browse_test_tables.h"
#include "classlib/view.h"
#include "db/database.h"
#include "db/schema.h"
#include "db/table.h"

namespace {

constexpr int kPage = 20;

using browsetest::BigRows;

std::string sqlitePath(int rows) {
  return "/tmp/pavrq-browse-bench-" + std::to_string(getpid()) + "-" + std::to_string(rows) + ".db";
}

const char* pgUri() {
  const char* uri = std::getenv("PAVRQ_TEST_PG");
  return uri && *uri ? uri : nullptr;
}

// The database of (backend, rows), built on first use; PostgreSQL holds one size at a time.
bool use(benchmark::State& state, bool pg, int rows) {
  static std::string current;
  static int pgRows = 0;
  const std::string target = pg ? std::string(pgUri()) : "sqlite:" + sqlitePath(rows);
  db::Status st;
  if (current != target) {
    st = db::open(target);
    current = st.ok() ? target : "";
  }
  static std::set<int> built;
  if (st.ok() && !pg && !built.count(rows)) {
    st = browsetest::loadMillionRows(rows);
    if (st.ok()) built.insert(rows);
  }
  if (st.ok() && pg && pgRows != rows) {
    st = db::dropSchema({&browsetest::bigDecl(true)});
    if (st.ok()) st = browsetest::loadMillionRows(rows);
    pgRows = st.ok() ? rows : 0;
  }
  if (!st.ok()) state.SkipWithError(st.text().c_str());
  return st.ok();
}

std::unique_ptr<browseraw::RawPages> anchor(bool pg, int rows) {
  return pg ? browseraw::postgresPages(pgUri(), kPage)
            : browseraw::sqlitePages(sqlitePath(rows), kPage);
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
  std::string lastId() const { return view.rows().empty() ? "" : view.rows().back().key.front(); }
  std::string firstId() const { return view.rows().empty() ? "" : view.rows().front().key.front(); }
};

void check(benchmark::State& state, const db::Status& st) {
  if (!st.ok()) state.SkipWithError(st.text().c_str());
}

void reportRows(benchmark::State& state, uint64_t before) {
  state.counters["rows_read"] = benchmark::Counter(
      static_cast<double>(db::rowsReadOnThisThread() - before), benchmark::Counter::kAvgIterations);
}

std::string typed(std::mt19937& rng) {
  static const char* prefixes[] = {"nombre ", "Nombre ", "NOMBRE "};
  return prefixes[rng() % 3] + std::to_string(rng() % 1000);
}

// --- The view. ---

void Open(benchmark::State& state, bool pg, int rows) {
  if (!use(state, pg, rows)) return;
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) {
    List l(true);
    check(state, l.view.readPage(classlib::Page::First, kPage));
  }
  reportRows(state, before);
}

// Pages on; at the end it starts again from the first page, as the anchor does.
void PageDown(benchmark::State& state, bool pg, int rows, const char* order) {
  if (!use(state, pg, rows)) return;
  List l(true);
  if (*order) check(state, l.view.applyOrder(order));
  check(state, l.view.readPage(classlib::Page::First, kPage));
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) {
    const std::string was = l.lastId();
    check(state, l.view.readPage(classlib::Page::Next, kPage));
    if (l.lastId() == was) check(state, l.view.readPage(classlib::Page::First, kPage));
  }
  reportRows(state, before);
}

void PageUp(benchmark::State& state, bool pg, int rows) {
  if (!use(state, pg, rows)) return;
  List l(true);
  check(state, l.view.readPage(classlib::Page::Last, kPage));
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) {
    const std::string was = l.firstId();
    check(state, l.view.readPage(classlib::Page::Previous, kPage));
    if (l.firstId() == was) check(state, l.view.readPage(classlib::Page::Last, kPage));
  }
  reportRows(state, before);
}

void Locate(benchmark::State& state, bool pg, int rows) {
  if (!use(state, pg, rows)) return;
  List l(true);
  std::mt19937 rng(5);
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) check(state, l.view.locate(typed(rng), kPage));
  reportRows(state, before);
}

// An order expression that no index serves (UPPER() of a column): opening the list on it.
void OrderExpressionOpen(benchmark::State& state, bool pg, int rows) {
  if (!use(state, pg, rows)) return;
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) {
    List l(true);
    check(state, l.view.applyOrder("+UPPER(BRM:NOMBRE),-BRM:NUM"));
    check(state, l.view.readPage(classlib::Page::First, kPage));
  }
  reportRows(state, before);
}

// --- The anchors. ---

void RawOpen(benchmark::State& state, bool pg, int rows) {
  if (!use(state, pg, rows)) return;
  auto raw = anchor(pg, rows);
  for (auto _ : state) benchmark::DoNotOptimize(raw->first());
}

void RawPageDown(benchmark::State& state, bool pg, int rows) {
  if (!use(state, pg, rows)) return;
  auto raw = anchor(pg, rows);
  raw->first();
  for (auto _ : state)
    if (raw->next() == 0) raw->first();
}

void RawPageUp(benchmark::State& state, bool pg, int rows) {
  if (!use(state, pg, rows)) return;
  auto raw = anchor(pg, rows);
  raw->last();
  for (auto _ : state)
    if (raw->previous() == 0) raw->last();
}

void RawLocate(benchmark::State& state, bool pg, int rows) {
  if (!use(state, pg, rows)) return;
  auto raw = anchor(pg, rows);
  std::mt19937 rng(5);
  for (auto _ : state) benchmark::DoNotOptimize(raw->locate(typed(rng)));
}

void registerAll(bool pg) {
  const std::string backend = pg ? "postgresql" : "sqlite";
  using Fn = std::function<void(benchmark::State&)>;
  auto add = [](const std::string& name, Fn fn, benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(unit);
  };
  for (int rows : {1'000, 100'000, 1'000'000}) {
    const std::string p = "browse/" + backend + "/" + std::to_string(rows) + "/";
    const auto us = benchmark::kMicrosecond;
    add(
        p + "open", [=](benchmark::State& s) { Open(s, pg, rows); }, us);
    add(
        p + "open/anchor", [=](benchmark::State& s) { RawOpen(s, pg, rows); }, us);
    add(
        p + "page_down", [=](benchmark::State& s) { PageDown(s, pg, rows, ""); }, us);
    add(
        p + "page_down/anchor", [=](benchmark::State& s) { RawPageDown(s, pg, rows); }, us);
    add(
        p + "page_up", [=](benchmark::State& s) { PageUp(s, pg, rows); }, us);
    add(
        p + "page_up/anchor", [=](benchmark::State& s) { RawPageUp(s, pg, rows); }, us);
    add(
        p + "locate", [=](benchmark::State& s) { Locate(s, pg, rows); }, us);
    add(
        p + "locate/anchor", [=](benchmark::State& s) { RawLocate(s, pg, rows); }, us);
    if (rows == 1'000'000) {
      add(
          p + "order_expression_open",
          [=](benchmark::State& s) { OrderExpressionOpen(s, pg, rows); }, benchmark::kMillisecond);
      add(
          p + "order_expression_page_down",
          [=](benchmark::State& s) { PageDown(s, pg, rows, "+UPPER(BRM:NOMBRE),-BRM:NUM"); }, us);
    }
  }
}

void removeFiles() {
  for (int rows : {1'000, 100'000, 1'000'000})
    for (const char* suffix : {"", "-wal", "-shm"})
      std::filesystem::remove(sqlitePath(rows) + suffix);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  registerAll(false);
  if (pgUri()) registerAll(true);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  db::close();
  db::disconnectThisThread();
  removeFiles();
  return 0;
}
