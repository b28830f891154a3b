// The global supplier assignment of one requisition with 1,000 items of a supply group to its
// 5 suppliers, on SQLite: the window's run ("Todos": 5,000 assignment rows, the items and the
// header written, each item under its own lock) against set-based SQL doing the same writes in
// one transaction (one INSERT ... SELECT, two UPDATEs). Each iteration starts from the
// unassigned requisition; "refreshes" counts how often the progress bar was brought up to date
// during a run. A third run, for scale, makes the same writes in plain SQL with one
// transaction per item.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "keoserv/tables.h"
#include "pavrq/assignment/supplier_assignment.h"
#include "runtime/window/display.h"
#include "signed_in.h"
#include "sqlite_files.h"

namespace {

// Each item gets one row per supplier, so 1,000 items and 5 suppliers make the 5,000 RQUZ rows of
// a run. loadData and the per-item run both count to this value and must build the same item keys
// from it.
constexpr int kItems = 1000;
constexpr const char* kRequisition = "C01S1012026031543200001";

// The process id keeps two runs at the same time on separate files. The string is first built
// before ensureData registers its exit handler, so it is destroyed after that handler has used it.
std::string dbPath() {
  static const std::string p = "/tmp/pavrq-parasgrqu-bench-" + std::to_string(getpid()) + ".db";
  return p;
}

// Stops at the first failing step and returns its status. The rows go in under one transaction,
// and an early return never reaches the commit at the end.
db::Status loadData() {
  db::Status st = db::createSchema(gxdata::allTables());
  if (st.ok()) st = db::createSchema(keoserv::keoservTables());
  if (st.ok()) st = pavrqtest::addUser();
  if (st.ok()) st = pavrqtest::grant("pavrq:ParAsgRQU", pavrqtest::kAllRights);
  if (!st.ok()) return st;
  db::Transaction tx(std::vector<std::string>{"GSA", "PRO", "GSAP", "VIA", "RQU", "RQUI"}, 5000);
  gxdata::GSA_Table GSA;
  GSA.COMPANIA = "C01";
  GSA.BODEGA = "01";
  GSA.UPG = "FE";
  if (st = GSA.insert(); !st.ok()) return st;
  gxdata::VIA_Table VIA;
  VIA.VIA = "TER";
  if (st = VIA.insert(); !st.ok()) return st;
  for (int i = 1; i <= 5; ++i) {
    // Gives P001 to P005. The per-item run rebuilds these codes with the same format, so both
    // places must change together.
    char code[8];
    std::snprintf(code, sizeof code, "P%03d", i);
    gxdata::PRO_Table PRO;
    PRO.CNSPRO = i;
    PRO.IDTERCERO = code;
    PRO.RAZONSOCIAL = std::string("Proveedor ") + code;
    if (st = PRO.insert(); !st.ok()) return st;
    // Ties the supplier to company C01, warehouse 01 and group FE, the three values by which the
    // set-based INSERT picks its suppliers.
    gxdata::GSAP_Table GSAP;
    GSAP.COMPANIA = "C01";
    GSAP.BODEGA = "01";
    GSAP.UPG = "FE";
    GSAP.IDTERCERO = code;
    GSAP.INDICE = i;
    if (st = GSAP.insert(); !st.ok()) return st;
  }
  gxdata::RQU_Table RQU;
  RQU.CNSRQU = kRequisition;
  RQU.COMPANIA = "C01";
  RQU.BODEGA = "01";
  RQU.NRO_RQU = "00000001";
  RQU.TIPO_REQ = "S";
  RQU.NRO_COTIZ = 5;
  RQU.ESTADO = "1";
  if (st = RQU.insert(); !st.ok()) return st;
  gxdata::RQUI_Table RQUI;
  for (int i = 1; i <= kItems; ++i) {
    char item[8], article[12];
    // Item 7 becomes "0007" and its article "FE-0007". The per-item run finds its rows by this
    // zero-padded text, so the width must stay the same there.
    std::snprintf(item, sizeof item, "%04d", i);
    std::snprintf(article, sizeof article, "FE-%04d", i);
    // One record serves all the rows, so it is cleared and every field set again for each item.
    RQUI.clear();
    RQUI.CNSRQU = kRequisition;
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = article;
    RQUI.UPG = "FE";
    // VIA "AER" and TRAMITE "1" are the starting state that unassign restores; a run turns them
    // into "TER" and "2", so its UPDATE really changes each row.
    RQUI.VIA = "AER";
    RQUI.COMPRADOR = "E001";
    RQUI.TRAMITE = "1";
    if (st = RQUI.insert(); !st.ok()) return st;
  }
  return tx.commit();
}

bool ensureData(benchmark::State& state) {
  // The benchmark library may call a benchmark function several times while it settles the
  // iteration count, and three benchmarks share this data, so the load happens once per process.
  static bool done = false;
  static std::string error;
  if (!done) {
    // Set before the load, so a failed load is not tried again: its text stays in `error` and
    // every later call skips with it.
    done = true;
    benchfiles::removeSqliteFiles(dbPath());
    std::atexit([] { benchfiles::removeSqliteFiles(dbPath()); });
    db::Status st = db::open("sqlite:" + dbPath());
    if (st.ok()) st = loadData();
    if (!st.ok()) error = st.text();
  }
  // Done on every call, not just the loading one, so each benchmark starts with the same user,
  // company and warehouse.
  pavrqtest::signIn();
  GLO::CIAUSR = "C01";
  GLO::IDSEDE = "S1";
  GLO::BODEGA = "01";
  if (!error.empty()) state.SkipWithError(error.c_str());
  return error.empty();
}

// Back to the unassigned requisition.
void unassign() {
  // The record only carries the SQL. The statements have no WHERE because loadData makes a single
  // requisition; a second one would be reset too.
  gxdata::WDUM_Table scratch;
  (void)scratch.sql("DELETE FROM RQUZ");
  (void)scratch.sql("UPDATE RQUI SET TRAMITE = '1', VIA = 'AER'");
  (void)scratch.sql("UPDATE RQU SET ESTADO = '1', NRO_COTIZ = 5");
}

// Presses "Todos" once the window waits, and counts the progress refreshes of the run.
class RunAll : public rt::Display {
 public:
  rt::Button message(const rt::MessageBox& box) override { return rt::defaultAnswer(box); }
  rt::StopAnswer stop(std::string_view) override { return rt::StopAnswer::GoOn; }
  bool openFile(std::string_view) override { return false; }
  void refresh(rt::Window&) override { ++refreshes; }
  int refreshes = 0;

 protected:
  // The first wait answers with the button press, the next ones close the window so that the
  // procedure can end. `pressed_` is never reset, so each run needs a new RunAll.
  rt::Event waitForUser(rt::Window& w) override {
    if (pressed_) return rt::Event::of(rt::EventKind::CloseWindow);
    pressed_ = true;
    return rt::Event::of(rt::EventKind::Accepted, w.idOf("?Button2"));
  }

 private:
  bool pressed_ = false;
};

void BM_GlobalAssignmentWindow(benchmark::State& state) {
  if (!ensureData(state)) return;
  int refreshes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    unassign();
    // unassign changes the row by SQL, so the shared record is read again to hold the reset values
    // before the window opens.
    auto& RQU = gxdata::RQU();
    RQU.CNSRQU = kRequisition;
    (void)RQU.get(RQU.RQULLAVE0);
    GLO::TIPASIG = "Global";
    GLO::UPG = "FE";
    GLO::VIA = "TER";
    RunAll display;
    state.ResumeTiming();
    {
      // The inner block ends the use of the display before `display` itself goes away and before
      // its count is read.
      rt::ScopedDisplay use(display);
      gxdata::GLOBALREQUEST = gxdata::kNoRequest;
      pavrq::ParAsgRQU();
    }
    refreshes += display.refreshes;
  }
  // The sum is divided by the iterations: 300 refreshes over 10 runs show as 30.
  state.counters["refreshes"] =
      benchmark::Counter(static_cast<double>(refreshes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GlobalAssignmentWindow)->Unit(benchmark::kMillisecond);

void BM_GlobalAssignmentSetBasedSql(benchmark::State& state) {
  if (!ensureData(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    unassign();
    state.ResumeTiming();
    gxdata::WDUM_Table scratch;
    db::Transaction tx(std::vector<std::string>{"RQUZ", "RQUI", "RQU"}, 5000);
    // No condition joins RQUI to GSAP, so each of the 1,000 items pairs with each of the 5
    // suppliers, giving 5,000 rows.
    db::Status st = scratch.sql(
        "INSERT INTO RQUZ (CNSRQU, ITEM_RQU, ARTICULO, IDTERCERO, COMPRADOR, UPG, VIA, TIPO_REQ) "
        "SELECT RQUI.CNSRQU, RQUI.ITEM_RQU, RQUI.ARTICULO, GSAP.IDTERCERO, RQUI.COMPRADOR, 'FE', "
        "'TER', 'S' FROM RQUI, GSAP WHERE RQUI.CNSRQU = '" +
        std::string(kRequisition) +
        "' AND RQUI.UPG = 'FE' AND GSAP.COMPANIA = 'C01' AND GSAP.BODEGA = '01' AND GSAP.UPG = "
        "'FE'");
    if (st.ok())
      st = scratch.sql("UPDATE RQUI SET UPG = 'FE', VIA = 'TER', TRAMITE = '2' WHERE CNSRQU = '" +
                       std::string(kRequisition) + "' AND UPG = 'FE'");
    if (st.ok())
      st = scratch.sql("UPDATE RQU SET ESTADO = '2', NRO_COTIZ = 5 WHERE CNSRQU = '" +
                       std::string(kRequisition) + "'");
    if (st.ok()) st = tx.commit();
    if (!st.ok()) state.SkipWithError(st.text().c_str());
  }
}
BENCHMARK(BM_GlobalAssignmentSetBasedSql)->Unit(benchmark::kMillisecond);

// For scale, not a goal: the same writes with one transaction per item as the window takes
// (its check, five INSERTs and the item's UPDATE, prepared once with their values bound), then
// the header. What a run pays for committing each item alone.
void BM_GlobalAssignmentPerItemSql(benchmark::State& state) {
  if (!ensureData(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    unassign();
    state.ResumeTiming();
    gxdata::WDUM_Table scratch;
    db::Status st;
    // The loop ends at the first failure, leaving `st` for the report below; items committed
    // earlier stay until the next unassign.
    for (int i = 1; i <= kItems && st.ok(); ++i) {
      char item[8];
      std::snprintf(item, sizeof item, "%04d", i);
      const std::vector<db::SqlValue> key{db::SqlValue::ofText(kRequisition),
                                          db::SqlValue::ofText(item)};
      // Opened inside the loop, so a run makes 1,000 commits. RQU is not listed because the header
      // is written after the loop.
      db::Transaction tx(std::vector<std::string>{"RQUZ", "RQUI"}, 5000);
      st = tx.status();
      if (st.ok())
        st = scratch.sql("SELECT COUNT(*) FROM RQUZ WHERE CNSRQU = $1 AND ITEM_RQU = $2", key);
      if (st.ok()) st = scratch.next();
      for (int p = 1; p <= 5 && st.ok(); ++p) {
        char supplier[8];
        std::snprintf(supplier, sizeof supplier, "P%03d", p);
        // Copies the two key values and adds the supplier, which makes them $1, $2 and $3 of the
        // INSERT.
        std::vector<db::SqlValue> row = key;
        row.push_back(db::SqlValue::ofText(supplier));
        st = scratch.sql(
            "INSERT INTO RQUZ (CNSRQU, ITEM_RQU, ARTICULO, IDTERCERO, COMPRADOR, UPG, VIA, "
            "TIPO_REQ) SELECT CNSRQU, ITEM_RQU, ARTICULO, $3, COMPRADOR, 'FE', 'TER', 'S' FROM "
            "RQUI WHERE CNSRQU = $1 AND ITEM_RQU = $2",
            row);
      }
      if (st.ok())
        st = scratch.sql(
            "UPDATE RQUI SET UPG = 'FE', VIA = 'TER', TRAMITE = '2' WHERE CNSRQU = $1 AND "
            "ITEM_RQU = $2",
            key);
      if (st.ok()) st = tx.commit();
    }
    if (st.ok())
      st = scratch.sql("UPDATE RQU SET ESTADO = '2', NRO_COTIZ = 5 WHERE CNSRQU = $1",
                       {db::SqlValue::ofText(kRequisition)});
    if (!st.ok()) state.SkipWithError(st.text().c_str());
  }
}
BENCHMARK(BM_GlobalAssignmentPerItemSql)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
