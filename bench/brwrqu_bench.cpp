// The requisition browse over 100,000 requisitions with 1,000,000 items on SQLite: the time to
// open it (the frame's start, a page of requisitions and the items of the first one with their
// stock and quantity on order) and to move the highlighted requisition (the item list follows).
// Each reports the rows the table layer read per run or move, and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "brwrqu_data.h"
#include "db/database.h"
#include "db/schema.h"
#include "gxdata/tables.h"
#include "keoserv/tables.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/window/display.h"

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
    std::filesystem::remove(dbPath());
    std::atexit([] { std::filesystem::remove(dbPath()); });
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
  for (auto _ : state) pavrq::BrwRQU();
  state.counters["rows_read"] = benchmark::Counter(
      static_cast<double>(db::rowsReadOnThisThread() - before), benchmark::Counter::kAvgIterations);
  reportMemory(state);
}
BENCHMARK(BM_OpenBrwRQU)->Unit(benchmark::kMillisecond);

// Moving: one browse; each iteration is one wait of the user, who highlights another
// requisition of the page (rows 2 to 20 in turn), and the browse's answer to it.
void BM_MoveHighlightedRequisition(benchmark::State& state) {
  if (!ensureData(state)) return;
  int row = 1;
  uint64_t before = 0;
  bool started = false;
  BenchDisplay mover([&](rt::Window& w) {
    if (!started) {
      started = true;
      before = db::rowsReadOnThisThread();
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
  reportMemory(state);
}
BENCHMARK(BM_MoveHighlightedRequisition)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
