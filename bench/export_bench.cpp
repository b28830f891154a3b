// Exporting a list of 1,000,000 rows to CSV on SQLite: rows per second, and the memory the run
// takes over what the process held before, for 100,000 and for 1,000,000 rows (it must not
// grow with the rows: they are read in batches by key values, like pages).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "browse_test_tables.h"
#include "classlib/browse_list.h"
#include "classlib/list_export.h"
#include "classlib/view.h"
#include "classlib/window_manager.h"
#include "db/database.h"
#include "db/schema.h"
#include "sqlite_files.h"

namespace {

using browsetest::BigRows;

std::string dbPath() {
  static const std::string p = "/tmp/pavrq-export-bench-" + std::to_string(getpid()) + ".db";
  return p;
}

void ensureData() {
  static bool done = false;
  if (done) return;
  done = true;
  benchfiles::removeSqliteFiles(dbPath());
  db::open("sqlite:" + dbPath());
  browsetest::loadMillionRows();
}

// Resident memory now, in kilobytes.
long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A list of the table's rows of one company and warehouse in code order (primary key), five
// columns shown.
struct ExportedList {
  BigRows t;
  classlib::BrowseView view{t};
  classlib::WindowManager win{"Exportacion"};
  std::unique_ptr<classlib::BrowseList> list;
  ExportedList() {
    win.window().add(rt::Control::listBox(
        "?Browse:1",
        {rt::column("Codigo", "@s10", 10, "BRM:ID"), rt::column("Nombre", "@s30", 30, "BRM:NOMBRE"),
         rt::column("Estado", "@s1", 1, "BRM:ESTADO"),
         rt::column("Numero", "@n-12.2", 12, "BRM:NUM", rt::Justify::Right),
         rt::column("Fecha", "@d6.", 10, "BRM:FECHA")}));
    view.addOrder(nullptr);
    list = std::make_unique<classlib::BrowseList>(win, "?Browse:1", view);
  }
};

void BM_ExportCsv(benchmark::State& state) {
  ensureData();
  const int64_t rows = state.range(0);
  const std::string path = "/tmp/pavrq-export-bench-" + std::to_string(getpid()) + ".csv";
  long grown = 0;
  for (auto _ : state) {
    ExportedList l;
    const long before = residentKb();
    long peak = before;
    const classlib::ExportResult r = classlib::writeListCsv(*l.list, path, [&](int64_t done) {
      peak = std::max(peak, residentKb());
      return done < rows;
    });
    if (!r.status.ok()) state.SkipWithError(r.status.text().c_str());
    grown = std::max(grown, peak - before);
    state.counters["rows"] = static_cast<double>(r.rows);
  }
  std::filesystem::remove(path);
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
  state.counters["memory_grown_kb"] = static_cast<double>(grown);
}

BENCHMARK(BM_ExportCsv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  db::close();
  db::disconnectThisThread();
  benchfiles::removeSqliteFiles(dbPath());
  return 0;
}
