// The automatic generation over many articles, against one set-based statement that computes
// the same due list, on the backend of PAVRQ_TEST_BACKEND (sqlite, or postgresql on the server
// of PAVRQ_TEST_PG). For each article count given (default 25000 50000 100000) on a fresh
// database: the seconds of each, their ratio, whether both found the same articles, and how
// much the resident memory grew during the generation (its peak less what it was before).
//
//   PAVRQ_TEST_BACKEND=postgresql PAVRQ_TEST_PG=postgresql://... build/bench/autoreq_bench 100000
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/autoreq/generation.h"
#include "runtime/date.h"
#include "runtime/window/display.h"
#include "support/test_database.h"

namespace {

// Answers every message with its default and opens no file.
class QuietDisplay : public rt::Display {
 public:
  rt::Button message(const rt::MessageBox& box) override { return rt::defaultAnswer(box); }
  rt::StopAnswer stop(std::string_view) override { return rt::StopAnswer::GoOn; }
  bool openFile(std::string_view) override { return true; }

 protected:
  rt::Event waitForUser(rt::Window&) override { return rt::Event::of(rt::EventKind::CloseWindow); }
};

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Resident memory in kB: the peak since the last reset, or now.
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  return 0;
}
void resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

db::Status run(const std::string& statement) {
  gxdata::WDUM_Table w;
  return w.sql(statement);
}

// Articles A<n>: every tenth with reorder type "R", every 97th of a group the warehouse does not
// have, every seventh with an order still to come; stock and limits vary so that some are due,
// some not, some exactly at their threshold.
db::Status loadArticles(int n) {
  const std::string numbers =
      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
      "WHERE I < " +
      std::to_string(n) + ") ";
  const char* statements[] = {
      "INSERT INTO ART (CNSART, COMPANIA, BODEGA, ARTICULO, DESCRIPCION, MARCA, TIPO, UPG, UNIDAD, "
      "Q_MAXIMO, Q_MINIMO, Q_REORDEN, TIPO_REORDEN, DIAS_ENTREGA) ",
      "SELECT I, 'C01', '01', 'A' || (1000000 + I), 'Articulo ' || I, 'Marca', 'U', CASE WHEN I % "
      "97 = 0 THEN 'ZZ' WHEN I % 2 = 0 THEN 'FE' ELSE 'EL' END, 'UND', 100 + I % 100, 20 + I % 30, "
      "60, CASE WHEN I % 10 = 0 THEN 'R' ELSE '' END, I % 20 FROM N",
      "INSERT INTO SAI (COMPANIA, BODEGA, ARTICULO, ANO, MES, Q_INICIAL, EXIST, COSTO) ",
      "SELECT 'C01', '01', 'A' || (1000000 + I), '2026', '03', 0, (I * 37) % 400, 0 FROM N",
      "INSERT INTO OCPI (CNSOCP, ITEM_OC, ARTICULO, Q_ORDENADA, Q_RECIBIDA) ",
      "SELECT 'OC' || I, '0001', 'A' || (1000000 + I), 15, 3 FROM N WHERE I % 7 = 0",
      "INSERT INTO OCP (CNSOCP, COMPANIA, BODEGA, ESTADO) ",
      "SELECT 'OC' || I, 'C01', '01', '1' FROM N WHERE I % 7 = 0",
  };
  for (int i = 0; i < 8; i += 2)
    if (db::Status st = run(std::string(statements[i]) + numbers + statements[i + 1]); !st.ok())
      return st;
  for (const char* s :
       {"INSERT INTO GSA (COMPANIA, BODEGA, UPG) VALUES ('C01', '01', 'FE')",
        "INSERT INTO GSA (COMPANIA, BODEGA, UPG) VALUES ('C01', '01', 'EL')",
        "INSERT INTO VCO (IDVCO, VIA) VALUES ('', 'TER')",
        "INSERT INTO GCSS (COMPANIA, PREFIJO, ULTIMO, LONGITUD) VALUES ('C01', 'RQU', 0, 8)",
        "ANALYZE"})
    if (db::Status st = run(s); !st.ok()) return st;
  return db::Status::OK();
}

// The due list in one statement: the figures by article joined to the articles, the same test.
const char* kDueList =
    "SELECT A.ARTICULO FROM ART A JOIN GSA G ON G.COMPANIA = A.COMPANIA AND G.BODEGA = A.BODEGA "
    "AND G.UPG = A.UPG "
    "LEFT JOIN (SELECT S.ARTICULO, SUM(S.EXIST) Q FROM SAI S, (SELECT P.ARTICULO, MAX(P.ANO || "
    "P.MES) PERIODO FROM SAI P WHERE P.COMPANIA = 'C01' AND P.BODEGA = '01' AND P.ANO || P.MES <= "
    "'202603' GROUP BY P.ARTICULO) L WHERE S.COMPANIA = 'C01' AND S.BODEGA = '01' AND S.ARTICULO "
    "= L.ARTICULO AND S.ANO || S.MES = L.PERIODO GROUP BY S.ARTICULO) E ON E.ARTICULO = "
    "A.ARTICULO "
    "LEFT JOIN (SELECT OCPI.ARTICULO, SUM(OCPI.Q_ORDENADA - OCPI.Q_RECIBIDA) Q FROM OCPI, OCP "
    "WHERE OCP.CNSOCP = OCPI.CNSOCP AND OCP.COMPANIA = 'C01' AND OCP.BODEGA = '01' AND OCP.ESTADO "
    "<> 'X' AND OCPI.Q_ORDENADA > OCPI.Q_RECIBIDA GROUP BY OCPI.ARTICULO) O ON O.ARTICULO = "
    "A.ARTICULO "
    "LEFT JOIN (SELECT RQUI.ARTICULO, SUM(RQUI.Q_SOLICITADA - RQUI.Q_ORDENADA) Q FROM RQUI, RQU "
    "WHERE RQU.CNSRQU = RQUI.CNSRQU AND RQU.COMPANIA = 'C01' AND RQU.BODEGA = '01' AND "
    "RQU.ESTADO <> 'X' AND RQUI.Q_SOLICITADA > RQUI.Q_ORDENADA GROUP BY RQUI.ARTICULO) R ON "
    "R.ARTICULO = A.ARTICULO "
    "WHERE A.COMPANIA = 'C01' AND A.BODEGA = '01' AND A.TIPO = 'U' AND A.UPG > '' AND "
    "A.Q_MAXIMO > 0 AND A.Q_MINIMO > 0 AND COALESCE(E.Q, 0) + COALESCE(O.Q, 0) + COALESCE(R.Q, 0) "
    "< ROUND(CASE WHEN A.TIPO_REORDEN = 'R' THEN A.Q_REORDEN ELSE A.Q_MINIMO END) AND "
    "ROUND(CASE WHEN A.TIPO_REORDEN = 'R' THEN A.Q_REORDEN ELSE A.Q_MINIMO END) < A.Q_MAXIMO";

int measure(int articles) {
  testsupport::TestDatabase tdb;
  if (!tdb.ok()) {
    std::fprintf(stderr, "no database: %s\n", tdb.error().c_str());
    return 1;
  }
  db::Status st = db::createSchema(gxdata::allTables());
  if (st.ok()) st = loadArticles(articles);
  if (!st.ok()) {
    std::fprintf(stderr, "loading: %s\n", st.text().c_str());
    return 1;
  }
  GLO::CIAUSR = "C01";
  GLO::IDSEDE = "S01";
  GLO::BODEGA = "01";
  rt::setFixedClock(rt::dateOf(2026, 3, 15), rt::timeOf(2, 0, 0));

  auto t0 = std::chrono::steady_clock::now();
  std::set<std::string> expected;
  {
    gxdata::WDUM_Table w;
    if (!w.sql(kDueList).ok()) {
      std::fprintf(stderr, "due list: %s\n", w.lastStatus().text().c_str());
      return 1;
    }
    while (w.next().ok()) expected.emplace(w.CAMPO1.clipped());
  }
  const double setBased = seconds(t0);

  QuietDisplay quiet;
  rt::ScopedDisplay use(quiet);
  pavrq::autoreq::ProcessLog log;
  const long before = statusKb("VmRSS:");
  resetPeak();
  t0 = std::chrono::steady_clock::now();
  const pavrq::autoreq::GenerationResult r =
      pavrq::autoreq::generateRequisition({rt::dateOf(2026, 3, 15), 1, "E001"}, log);
  const double generation = seconds(t0);
  const long peak = statusKb("VmHWM:");

  std::set<std::string> generated;
  for (const std::string& key : r.keys) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    if (RQUI.set(RQUI.RQUILLAVE, 1).ok())
      while (RQUI.next().ok() && RQUI.CNSRQU == key) generated.emplace(RQUI.ARTICULO.clipped());
  }

  std::printf(
      "%-10s %7d articles %6zu due in %zu  generation %6.2f s  set-based %6.2f s  ratio %5.2f  "
      "same list %s  memory growth %6.1f MB  log lines %d\n",
      tdb.backend() == db::Backend::Sqlite ? "sqlite" : "postgresql", articles, expected.size(),
      r.keys.size(), generation, setBased, generation / setBased,
      expected == generated && r.committed ? "yes" : "NO",
      static_cast<double>(peak - before) / 1024.0, log.lines());
  return expected == generated && r.committed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {25000, 50000, 100000};
  int rc = 0;
  for (int n : counts) rc |= measure(n);
  return rc;
}
