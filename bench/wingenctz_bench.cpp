// Quotation generation over 10,000 and 100,000 pending assignments on SQLite (and on the
// PostgreSQL database named by PAVRQ_BENCH_PG, when set): the window's run (one transaction:
// a quotation per buyer, supplier, route, group and type, an item per assignment, every
// assignment linked) against one set-based SQL script that makes the same rows in the same
// run. Between iterations the assignments are made pending again and the quotations removed,
// outside the timing. Reports the ratio and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "../tests/pavrq/core/signed_in.h"
#include "db/database.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "keoserv/tables.h"
#include "pavrq/quotations/quotations.h"
#include "runtime/date.h"
#include "runtime/window/display.h"
#include "sqlite_files.h"

namespace {

// Times two ways of turning pending RQUZ rows into CTZ and CTZI rows. run() is the shared body: it
// opens the database, has load() fill it the first time a size and backend come up, then in each
// iteration calls reset() untimed and times either pavrq::WinGenCTZ() or setBased(). The two
// compare fairly only if both start from the same rows, date, company and warehouse. perItem
// outlives a single benchmark, so whichever of a pair finishes second can report the ratio.
constexpr int kItemsPerRequisition = 10;

// Answers every message with its default and presses "Aceptar" when the window waits.
class RunDisplay : public rt::Display {
 public:
  rt::Button message(const rt::MessageBox& box) override { return rt::defaultAnswer(box); }
  rt::StopAnswer stop(std::string_view) override { return rt::StopAnswer::GoOn; }
  bool openFile(std::string_view) override { return false; }

 protected:
  // Stands in for the user so that the run never blocks: a window with a "?Button2" control gets
  // it pressed, and one without is told to close.
  rt::Event waitForUser(rt::Window& w) override {
    if (const rt::ControlId b = w.idOf("?Button2"); b != rt::kNoControl)
      return rt::Event::of(rt::EventKind::Accepted, b);
    return rt::Event::of(rt::EventKind::CloseWindow);
  }
};

// The process id keeps simultaneous runs apart and n gives each size its own file. main() calls
// this again to find the files, so the result must stay the same for the whole process.
std::string sqlitePath(int n) {
  return "/tmp/pavrq-wingenctz-bench-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".db";
}

db::Status exec(const std::string& s) {
  return db::exec(s);
}

// n pending assignments: n/10 requisitions of ten items, 5 buyers, 20 suppliers, 2 routes.
db::Status load(int n) {
  db::Status st = db::createSchema(gxdata::allTables());
  if (st.ok()) st = db::createSchema(keoserv::keoservTables());
  if (st.ok()) st = pavrqtest::addUser();
  if (st.ok()) st = pavrqtest::grant("pavrq:WinGenCTZ", pavrqtest::kAllRights);
  if (!st.ok()) return st;
  db::Transaction tx(std::vector<std::string>{"RQU", "RQUI", "RQUZ"}, 5000);
  gxdata::RQU_Table RQU;
  gxdata::RQUI_Table RQUI;
  gxdata::RQUZ_Table RQUZ;
  for (int r = 0; r < n / kItemsPerRequisition && st.ok(); ++r) {
    char key[32];
    std::snprintf(key, sizeof key, "K%07d", r);
    RQU.clear();
    RQU.CNSRQU = key;
    RQU.COMPANIA = "C01";
    RQU.BODEGA = "01";
    // Skips the leading K: "K0000012" gives "0000012".
    RQU.NRO_RQU = key + 1;
    RQU.ESTADO = "2";
    RQU.TIPO_REQ = "S";
    st = RQU.insert();
    for (int i = 1; i <= kItemsPerRequisition && st.ok(); ++i) {
      char item[8];
      std::snprintf(item, sizeof item, "%04d", i);
      // Counts assignments from 1 across all requisitions: r = 2, i = 3 gives k = 23, hence A23,
      // E3, P3 and V1. As 5 and 2 both divide 20, k % 20 alone settles buyer, supplier and route,
      // so any size of 20 or more makes just 20 combinations. At 100,000 that is 5,000 items per
      // quotation, which still fits four digits.
      const int k = r * kItemsPerRequisition + i;
      RQUI.clear();
      RQUI.CNSRQU = key;
      RQUI.ITEM_RQU = item;
      RQUI.ARTICULO = "A" + std::to_string(k % 500);
      RQUI.DESCRIPCION = "Articulo " + std::to_string(k % 500);
      RQUI.UNDCIAL = "UND";
      RQUI.Q_SOLICITADA = 1 + k % 7;
      st = RQUI.insert();
      // Leaves before the RQUZ insert, whose status would otherwise overwrite this failure.
      if (!st.ok()) break;
      RQUZ.clear();
      RQUZ.CNSRQU = key;
      RQUZ.ITEM_RQU = item;
      RQUZ.ARTICULO = RQUI.ARTICULO;
      RQUZ.COMPRADOR = "E" + std::to_string(k % 5);
      RQUZ.IDTERCERO = "P" + std::to_string(k % 20);
      RQUZ.VIA = "V" + std::to_string(k % 2);
      RQUZ.UPG = "G1";
      RQUZ.TIPO_REQ = "S";
      st = RQUZ.insert();
    }
  }
  if (st.ok()) st = tx.commit();
  if (st.ok()) st = exec("DELETE FROM GCSS");
  if (st.ok())
    st = exec("INSERT INTO GCSS (COMPANIA, PREFIJO, ULTIMO, LONGITUD) VALUES ('C01', 'CTZ', 0, 8)");
  return st;
}

// Brings back the state load() left: no quotations, blank links, counter at 0. Without the blank
// links the next setBased() would find nothing pending and insert no rows.
db::Status reset() {
  db::Status st = exec("DELETE FROM CTZ");
  if (st.ok()) st = exec("DELETE FROM CTZI");
  if (st.ok()) st = exec("UPDATE RQUZ SET CNSCTZ = '', ITEM_CTZ = ''");
  if (st.ok()) st = exec("UPDATE GCSS SET ULTIMO = 0");
  return st;
}

// The same writes as one script: quotations numbered per combination, items numbered within
// their quotation, assignments linked.
db::Status setBased() {
  const bool pg = db::backend() == db::Backend::Postgres;
  // This is itself an snprintf format, so the doubled percent sign reaches SQLite as
  // printf('%04d', ...).
  const std::string four = pg ? "LPAD(CAST(%s AS TEXT), 4, '0')" : "printf('%%04d', %s)";
  auto pad = [&](const std::string& e) {
    // Holds 127 characters of SQL; a longer expression would be cut short and the statement
    // broken. The one used below takes about 100 with the PostgreSQL wrapper.
    char b[128];
    std::snprintf(b, sizeof b, four.c_str(), e.c_str());
    return std::string(b);
  };
  // DISTINCT sits in the inner query so that ROW_NUMBER counts combinations, not assignments. With
  // load()'s rows G runs from 1 to 20.
  const std::string groups =
      "SELECT COMPRADOR, IDTERCERO, VIA, UPG, TIPO_REQ, ROW_NUMBER() OVER (ORDER BY COMPRADOR, "
      "IDTERCERO, VIA, UPG, TIPO_REQ) AS G FROM (SELECT DISTINCT RQUZ.COMPRADOR, RQUZ.IDTERCERO, "
      "RQUZ.VIA, RQUZ.UPG, RQUZ.TIPO_REQ FROM RQUZ INNER JOIN RQU ON RQU.CNSRQU = RQUZ.CNSRQU "
      "WHERE RQU.COMPANIA = 'C01' AND RQU.BODEGA = '01' AND COALESCE(RQUZ.CNSCTZ, '') = '') D";
  // Gives each pending assignment its quotation K and item I. Assignments k = 1 and k = 21 share
  // E1, P1 and V1, the fifth combination in order, so they become Q5 items 0001 and 0002.
  const std::string keyed =
      "SELECT RQUZ.CNSRQU, RQUZ.ITEM_RQU, RQUZ.ARTICULO, RQUZ.IDTERCERO, 'Q' || " +
      std::string(pg ? "CAST(Q.G AS TEXT)" : "Q.G") + " AS K, " +
      pad("ROW_NUMBER() OVER (PARTITION BY Q.G ORDER BY RQUZ.CNSRQU, RQUZ.ITEM_RQU)") +
      " AS I FROM RQUZ INNER JOIN RQU ON RQU.CNSRQU = RQUZ.CNSRQU INNER JOIN (" + groups +
      ") Q ON Q.COMPRADOR = RQUZ.COMPRADOR AND Q.IDTERCERO = RQUZ.IDTERCERO AND Q.VIA = "
      "RQUZ.VIA AND Q.UPG = RQUZ.UPG AND Q.TIPO_REQ = RQUZ.TIPO_REQ WHERE RQU.COMPANIA = 'C01' "
      "AND RQU.BODEGA = '01' AND COALESCE(RQUZ.CNSCTZ, '') = ''";
  db::Transaction tx(std::vector<std::string>{"RQUZ", "CTZ", "CTZI"}, 5000);
  // The literal dates are the day run() fixes the clock to and 30 days later.
  db::Status st = exec(
      "INSERT INTO CTZ (CNSCTZ, COMPANIA, BODEGA, NRO_CTZ, IDTERCERO, VIA, COMPRADOR, "
      "F_COTIZACION, F_VENCE, ESTADO, TIPO_REQ, OBSERVACIONES) SELECT 'Q' || " +
      std::string(pg ? "CAST(G AS TEXT)" : "G") + ", 'C01', '01', " +
      std::string(pg ? "CAST(G AS TEXT)" : "G") +
      ", IDTERCERO, VIA, COMPRADOR, 20260315, 20260414, '', TIPO_REQ, '' FROM (" + groups + ") X");
  if (st.ok())
    st = exec(
        "INSERT INTO CTZI (CNSCTZ, ITEM_CTZ, ARTICULO, DESCRIPCION, UNDCIAL, Q_SOLICITADA, ESTADO, "
        "CNSRQU, ITEM_RQU, VALOR) SELECT L.K, L.I, L.ARTICULO, RQUI.DESCRIPCION, RQUI.UNDCIAL, "
        "RQUI.Q_SOLICITADA, '', RQUI.CNSRQU, RQUI.ITEM_RQU, 0 FROM (" +
        keyed + ") L INNER JOIN RQUI ON RQUI.CNSRQU = L.CNSRQU AND RQUI.ITEM_RQU = L.ITEM_RQU");
  // Has to come last: groups and keyed select on a blank CNSCTZ, which this fills in. Until then
  // both uses of keyed see the same pending rows and number them alike.
  if (st.ok())
    st = exec("UPDATE RQUZ SET CNSCTZ = L.K, ITEM_CTZ = L.I FROM (" + keyed +
              ") L WHERE RQUZ.CNSRQU = L.CNSRQU AND RQUZ.ITEM_RQU = L.ITEM_RQU AND RQUZ.ARTICULO "
              "= L.ARTICULO AND RQUZ.IDTERCERO = L.IDTERCERO");
  if (st.ok()) st = tx.commit();
  return st;
}

// Answers -1 when the count can't be read, which no expected row count equals.
int64_t countRows(const char* table) {
  gxdata::WDUM_Table w;
  if (!w.sql(std::string("SELECT COUNT(*) FROM ") + table).ok() || !w.next().ok()) return -1;
  return static_cast<int64_t>(w.fieldNumber(0));
}

// Despite the name, the seconds are per iteration and not divided by n.
std::map<std::string, double> perItem;  // "window/10000/sqlite" -> seconds per run

void run(benchmark::State& state, bool window, const std::string& backend) {
  const int n = static_cast<int>(state.range(0));
  // On SQLite the set-based and window benchmarks of one size share a file, and only the first of
  // them fills it.
  static std::map<std::string, bool> loaded;
  const std::string where =
      backend == "sqlite" ? "sqlite:" + sqlitePath(n) : std::string(std::getenv("PAVRQ_BENCH_PG"));
  const std::string tag = std::to_string(n) + "/" + backend;
  if (db::Status st = db::open(where); !st.ok()) return state.SkipWithError(st.text().c_str());
  if (!loaded[where + tag]) {
    loaded[where + tag] = true;
    if (backend != "sqlite")
      for (const auto& t : gxdata::allTables()) (void)exec("DROP TABLE IF EXISTS " + t->name());
    if (db::Status st = load(n); !st.ok()) return state.SkipWithError(st.text().c_str());
  }
  pavrqtest::signIn();
  // Company and warehouse match load()'s requisitions and the filters in setBased().
  GLO::CIAUSR = "C01";
  GLO::IDSEDE = "S1";
  GLO::BODEGA = "01";
  rt::setFixedClock(rt::dateOf(2026, 3, 15), rt::timeOf(12, 0, 0));
  RunDisplay display;
  rt::ScopedDisplay use(display);
  double seconds = 0;
  int64_t iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (db::Status st = reset(); !st.ok()) return state.SkipWithError(st.text().c_str());
    state.ResumeTiming();
    // Timed by hand as well, because the ratio needs the figure inside this function; the clock
    // starts after reset(), as the library's does.
    const auto t0 = std::chrono::steady_clock::now();
    if (window) {
      gxdata::GLOBALREQUEST = gxdata::kNoRequest;
      pavrq::WinGenCTZ();
    } else if (db::Status st = setBased(); !st.ok()) {
      return state.SkipWithError(st.text().c_str());
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++iterations;
  }
  // Works because reset() runs before an iteration and not after, so the last run's items are
  // still there.
  if (countRows("CTZI") != n) return state.SkipWithError("the run made no item per assignment");
  const std::string mine = (window ? "window/" : "sql/") + tag;
  perItem[mine] = seconds / static_cast<double>(iterations);
  const std::string other = (window ? "sql/" : "window/") + tag;
  // The ratio is window time over SQL time whichever finished last: 6 s against 2 s shows 3. A
  // benchmark run without its counterpart shows none.
  if (perItem.count(other))
    state.counters["ratio"] =
        window ? perItem[mine] / perItem[other] : perItem[other] / perItem[mine];
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process so far, so a later
  // benchmark also carries the peaks of earlier ones.
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_SetBasedSqlite(benchmark::State& s) {
  run(s, false, "sqlite");
}
void BM_WindowSqlite(benchmark::State& s) {
  run(s, true, "sqlite");
}
void BM_SetBasedPostgres(benchmark::State& s) {
  // Checked before run(), which builds a std::string from this variable and must not be handed a
  // null pointer.
  if (!std::getenv("PAVRQ_BENCH_PG")) return s.SkipWithError("PAVRQ_BENCH_PG is not set");
  run(s, false, "postgresql");
}
void BM_WindowPostgres(benchmark::State& s) {
  if (!std::getenv("PAVRQ_BENCH_PG")) return s.SkipWithError("PAVRQ_BENCH_PG is not set");
  run(s, true, "postgresql");
}

// Registered ahead of its window counterpart, so the ratio normally appears on the window's line.
BENCHMARK(BM_SetBasedSqlite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowSqlite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetBasedPostgres)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_WindowPostgres)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  db::close();
  db::disconnectThisThread();
  // The sizes repeat the Arg values above; one added there and not here would leave its files in
  // /tmp.
  for (int n : {10000, 100000}) benchfiles::removeSqliteFiles(sqlitePath(n));
  return 0;
}
