// The requisition item query (SlcRQURQUI) over 100,000 requisitions with 1,000,000 items and
// their assignments and documents (tests/pavrq/queries/query_data.h) on SQLite, under each
// state word: the time to open it (the frame's start, a page of requisitions in the state,
// the items in the state of the first one, the assignments of its first item with their
// follow-up) against the same three pages read by plain SQLite calls with the same conditions.
// Argument: the word's place in the choice list (0 "Generales" ... 5 "Recibidas").
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/database.h"
#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "keoserv/tables.h"
#include "pavrq/queries/queries.h"
#include "pavrq/queries/requisition_state.h"
#include "query_data.h"
#include "runtime/window/display.h"
#include "sqlite_files.h"

namespace {

constexpr int kRequisitions = 100000;

std::string dbPath() {
  static const std::string p = "/tmp/pavrq-queries-bench-" + std::to_string(getpid()) + ".db";
  return p;
}

void signIn() {
  pavrqtest::signIn();
  GLO::CIAUSR = "C01";
  GLO::BODEGA = "01";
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
    if (st.ok()) st = pavrqtest::createTables();
    if (st.ok()) st = pavrqtest::addUser();
    if (st.ok()) st = pavrqtest::grant(querydata::kItemQueryName, pavrqtest::kAllRights);
    if (st.ok()) st = querydata::loadQueryData(kRequisitions);
    if (!st.ok()) error = st.text();
  }
  signIn();
  if (!error.empty()) state.SkipWithError(error.c_str());
  return error.empty();
}

class CloseAtOnce : public rt::Display {
 public:
  rt::Button message(const rt::MessageBox& box) override { return rt::defaultAnswer(box); }
  rt::StopAnswer stop(std::string_view) override { return rt::StopAnswer::GoOn; }
  bool openFile(std::string_view) override { return false; }

 protected:
  rt::Event waitForUser(rt::Window&) override { return rt::Event::of(rt::EventKind::CloseWindow); }
};

void reportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void chooseWord(benchmark::State& state) {
  const auto word = pavrq::queries::kStateWords.at(static_cast<size_t>(state.range(0)));
  GLO::ESTADORQU = std::string(word);
  state.SetLabel(std::string(word));
}

void BM_OpenSlcRQURQUI(benchmark::State& state) {
  if (!ensureData(state)) return;
  chooseWord(state);
  CloseAtOnce display;
  rt::ScopedDisplay use(display);
  const uint64_t before = db::rowsReadOnThisThread();
  for (auto _ : state) pavrq::SlcRQURQUI();
  state.counters["rows_read"] = benchmark::Counter(
      static_cast<double>(db::rowsReadOnThisThread() - before), benchmark::Counter::kAvgIterations);
  reportMemory(state);
}
BENCHMARK(BM_OpenSlcRQURQUI)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Runs `sql` to its end reading every column as text; answers the first column of the first
// row ("" when there is none).
std::string readAll(sqlite3* h, const std::string& sql, int64_t& rows) {
  sqlite3_stmt* st = nullptr;
  std::string first;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return first;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
      const unsigned char* v = sqlite3_column_text(st, c);
      if (c == 0 && rows == 0 && v && first.empty()) first = reinterpret_cast<const char*>(v);
      benchmark::DoNotOptimize(v);
    }
    ++rows;
  }
  sqlite3_finalize(st);
  return first;
}

std::string where(const std::string& condition) {
  return condition.empty() ? "" : " AND (" + condition + ")";
}

// The same three pages in plain SQLite: requisitions in the state, the first one's items in
// the state, the first item's assignments joined with what follows them.
void BM_RawSqlSamePages(benchmark::State& state) {
  if (!ensureData(state)) return;
  chooseWord(state);
  const pavrq::queries::StateWord w = pavrq::queries::chosenStateWord();
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(dbPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot open the data");
    return;
  }
  int64_t rows = 0;
  for (auto _ : state) {
    int64_t n = 0;
    const std::string requisition =
        readAll(h,
                "SELECT CNSRQU, * FROM RQU WHERE RQU.COMPANIA = 'C01' AND RQU.BODEGA = '01'" +
                    where(pavrq::queries::requisitionCondition(w)) +
                    " ORDER BY RQU.NRO_RQU, RQU.CNSRQU LIMIT 20",
                n);
    const std::string item =
        readAll(h,
                "SELECT ITEM_RQU, * FROM RQUI WHERE RQUI.CNSRQU = '" + requisition + "'" +
                    where(pavrq::queries::itemCondition(w)) + " ORDER BY RQUI.ITEM_RQU LIMIT 20",
                n);
    readAll(h,
            "SELECT RQUZ.*, PRO.RAZONSOCIAL, CTZ.NRO_CTZ, OCP.NRO_OC, OCPI.ITEM_OC, RMR.RMR, "
            "RMRI.ITEM_RMR FROM RQUZ LEFT JOIN PRO ON PRO.IDTERCERO = RQUZ.IDTERCERO "
            "LEFT JOIN CTZ ON CTZ.CNSCTZ = RQUZ.CNSCTZ "
            "LEFT JOIN OCPI ON OCPI.CNSCTZ = RQUZ.CNSCTZ AND OCPI.ITEM_CTZ = RQUZ.ITEM_CTZ "
            "LEFT JOIN OCP ON OCP.CNSOCP = OCPI.CNSOCP "
            "LEFT JOIN RMRI ON RMRI.CNSOCP = OCPI.CNSOCP AND RMRI.ITEM_OC = OCPI.ITEM_OC "
            "LEFT JOIN RMR ON RMR.CNSRMR = RMRI.CNSRMR WHERE RQUZ.CNSRQU = '" +
                requisition + "' AND RQUZ.ITEM_RQU = '" + item +
                "' ORDER BY RQUZ.ARTICULO, RQUZ.IDTERCERO LIMIT 20",
            n);
    rows += n;
  }
  sqlite3_close(h);
  state.counters["rows_read"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RawSqlSamePages)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
