// The demo data set on both backends: it loads, a second load changes nothing, and it holds what
// the windows need, linked the way the module itself links it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "brix/brix.h"
#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "host/cli/schema_tables.h"
#include "host/cli/table_counts.h"
#include "host/demo/demo_data.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "sql_count.h"
#include "support/test_database.h"

using hosttest::sqlCount;

namespace {

// Gives each table's row count by name, or -1 for a table that does not exist, so a missing table
// never looks like an empty one. Two maps taken at different times compare with ==, which is how
// the reload tests look at the whole database at once.
std::map<std::string, long long> rowsPerTable(
    const std::vector<const db::TableDecl*>& tables = host::schemaTables()) {
  std::map<std::string, long long> rows;
  for (const host::TableCount& c : host::countRows(tables)) rows[c.table] = c.exists ? c.rows : -1;
  return rows;
}

// Each test gets a new fixture object, so each starts from its own schema and a first load whose
// counts stay in firstLoad for comparison.
class DemoData : public ::testing::Test {
 protected:
  // The order matters: the database must be open before the schema is created, and the tables must
  // exist before the load. A failed ASSERT here keeps the test body from running on a half-made
  // data set.
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema(host::schemaTables()).ok());
    const db::Status st = host::loadDemoData(&firstLoad);
    ASSERT_TRUE(st.ok()) << st.text();
    // The company is a global, not an argument of the brix and brixal calls the tests make, so it
    // is set for each test before any of them runs.
    GLO::CIAUSR = host::kDemoCompany;
  }
  // The clock is process-wide state. Without this reset, the day fixed by
  // LoadingOnALaterDayMakesNoDocumentAgain would carry over into the tests that follow, and
  // googletest runs TearDown even when a test body stops at an ASSERT.
  void TearDown() override { rt::setFixedClock(0, 0); }

  testsupport::TestDatabase tdb;
  host::DemoLoadCounts firstLoad;
};

TEST_F(DemoData, FillsEveryApplicationTableButTheWorkTables) {
  EXPECT_GT(firstLoad.inserted, 0);
  // On a new schema nothing can be there already; a nonzero count would mean the load met its own
  // rows.
  EXPECT_EQ(firstLoad.present, 0);
  // Takes the application's tables, not the default list. A missing table counts -1 and so fails
  // either branch below.
  for (const auto& [table, rows] : rowsPerTable(gxdata::allTables())) {
    // RQUG is written only by the automatic generation, for the items it makes.
    if (table == "WQBS" || table == "WDUM" || table == "RQUG")
      EXPECT_EQ(rows, 0) << table;
    else
      EXPECT_GT(rows, 0) << table;
  }
}

TEST_F(DemoData, LoadingAgainChangesNoRowCount) {
  const auto before = rowsPerTable();
  host::DemoLoadCounts again;
  ASSERT_TRUE(host::loadDemoData(&again).ok());
  EXPECT_EQ(again.inserted, 0);
  // Each row the first load inserted must be found by the second: if the first inserted 500, the
  // second reports 500 present and 0 inserted.
  EXPECT_EQ(again.present, firstLoad.inserted);
  // Compares real counts as well, which catches rows written without being counted in the load's
  // own totals.
  EXPECT_EQ(rowsPerTable(), before);
}

// Internal keys are made from the day a document was made, which moves with today: a later load
// must find the documents by their numbers, not make them again. Only the new month's stock
// balances are new.
TEST_F(DemoData, LoadingOnALaterDayMakesNoDocumentAgain) {
  const auto before = rowsPerTable();
  // 45 days is longer than any month, so the date always falls in a later calendar month: from the
  // 1st of a 31-day month it reaches the 15th of the next. That is what makes new SAI rows due.
  rt::setFixedClock(rt::addDays(rt::today(), 45), rt::timeOf(12, 0, 0));
  ASSERT_TRUE(host::loadDemoData().ok());
  auto after = rowsPerTable();
  EXPECT_GT(after["SAI"], before.at("SAI"));
  // Puts the one expected difference back, so a single comparison covers all the other tables, and
  // a table that grew shows up by name in the failure.
  after["SAI"] = before.at("SAI");
  EXPECT_EQ(after, before);
}

TEST_F(DemoData, HasRequisitionsAndItemsInEveryState) {
  // One query per state, so a failure names the state that has no example.
  for (const char* state : {"1", "2", "X"})
    EXPECT_GT(sqlCount("SELECT COUNT(*) FROM RQU WHERE RQU.ESTADO = '" + std::string(state) + "'"),
              0)
        << "requisition state " << state;
  for (const char* tramite : {"", "1", "2"})
    EXPECT_GT(
        sqlCount("SELECT COUNT(*) FROM RQUI WHERE RQUI.TRAMITE = '" + std::string(tramite) + "'"),
        0)
        << "item state '" << tramite << "'";

  // The follow-up of an assignment: pending, quoted, ordered, received.
  EXPECT_GT(sqlCount("SELECT COUNT(*) FROM RQUZ WHERE RQUZ.CNSCTZ = ''"), 0);
  // Follows the assignment to both the quotation and its item; a CNSCTZ filled in without rows
  // behind it would not count.
  EXPECT_GT(sqlCount("SELECT COUNT(*) FROM RQUZ, CTZ, CTZI WHERE CTZ.CNSCTZ = RQUZ.CNSCTZ AND "
                     "CTZI.CNSCTZ = RQUZ.CNSCTZ AND CTZI.ITEM_CTZ = RQUZ.ITEM_CTZ"),
            0);
  // Left open at the end of its WHERE clause so that a further condition can be appended. An order
  // item is tied to an assignment through the quotation item they share, CNSCTZ with ITEM_CTZ.
  const std::string ordered =
      "SELECT COUNT(*) FROM RQUZ, OCPI, OCP WHERE OCPI.CNSCTZ = RQUZ.CNSCTZ AND OCPI.ITEM_CTZ = "
      "RQUZ.ITEM_CTZ AND OCP.CNSOCP = OCPI.CNSOCP";
  EXPECT_GT(sqlCount(ordered + " AND OCPI.Q_RECIBIDA = 0"), 0) << "ordered, not received";
  // A received quantity alone is not enough: the order item must also lead to a receipt item and
  // that item's receipt. Joined rows may repeat, which does no harm as only more than zero is
  // asked.
  EXPECT_GT(sqlCount("SELECT COUNT(*) FROM RQUZ, OCPI, RMRI, RMR WHERE OCPI.CNSCTZ = RQUZ.CNSCTZ "
                     "AND OCPI.ITEM_CTZ = RQUZ.ITEM_CTZ AND OCPI.Q_RECIBIDA > 0 AND RMRI.CNSOCP = "
                     "OCPI.CNSOCP AND RMRI.ITEM_OC = OCPI.ITEM_OC AND RMR.CNSRMR = RMRI.CNSRMR"),
            0)
      << "received";

  // A fixed-asset requisition names machines; a direct charge exists.
  EXPECT_GT(sqlCount("SELECT COUNT(*) FROM RQU, RQUI, MAQ WHERE RQU.TIPO_REQ = 'A' AND "
                     "RQUI.CNSRQU = RQU.CNSRQU AND MAQ.COMPANIA = RQU.COMPANIA AND MAQ.MAQUINA = "
                     "RQUI.ARTICULO"),
            0);
  EXPECT_GT(sqlCount("SELECT COUNT(*) FROM RQU WHERE RQU.CARGOD = '1'"), 0);
}

// Every reference points at a row that exists, with the values the module copies along.
TEST_F(DemoData, DocumentsPointAtRowsThatExist) {
  // Each statement counts rows that break a rule, so the right answer is 0, and the text beside it
  // becomes the failure message. An empty table would pass too;
  // FillsEveryApplicationTableButTheWorkTables is what rules that out.
  const std::pair<const char*, const char*> orphans[] = {
      {"items without their requisition",
       "SELECT COUNT(*) FROM RQUI WHERE NOT EXISTS (SELECT 1 FROM RQU WHERE RQU.CNSRQU = "
       "RQUI.CNSRQU)"},
      {"stock items without their article",
       "SELECT COUNT(*) FROM RQUI, RQU WHERE RQU.CNSRQU = RQUI.CNSRQU AND RQU.TIPO_REQ = 'S' AND "
       "NOT EXISTS (SELECT 1 FROM ART WHERE ART.COMPANIA = RQU.COMPANIA AND ART.BODEGA = "
       "RQU.BODEGA AND ART.ARTICULO = RQUI.ARTICULO AND ART.UPG = RQUI.UPG)"},
      {"items whose unit is no commercial unit",
       "SELECT COUNT(*) FROM RQUI WHERE NOT EXISTS (SELECT 1 FROM UNC WHERE UNC.UNDCIAL = "
       "RQUI.UNDCIAL)"},
      {"items whose buyer is not their group's",
       "SELECT COUNT(*) FROM RQUI, RQU WHERE RQU.CNSRQU = RQUI.CNSRQU AND NOT EXISTS (SELECT 1 "
       "FROM GSA WHERE GSA.COMPANIA = RQU.COMPANIA AND GSA.BODEGA = RQU.BODEGA AND GSA.UPG = "
       "RQUI.UPG AND GSA.COMPRADOR = RQUI.COMPRADOR)"},
      {"assignments without their item",
       "SELECT COUNT(*) FROM RQUZ WHERE NOT EXISTS (SELECT 1 FROM RQUI WHERE RQUI.CNSRQU = "
       "RQUZ.CNSRQU AND RQUI.ITEM_RQU = RQUZ.ITEM_RQU AND RQUI.ARTICULO = RQUZ.ARTICULO AND "
       "RQUI.TRAMITE = '2')"},
      {"assignments to a supplier outside the group",
       "SELECT COUNT(*) FROM RQUZ, RQU WHERE RQU.CNSRQU = RQUZ.CNSRQU AND NOT EXISTS (SELECT 1 "
       "FROM GSAP WHERE GSAP.COMPANIA = RQU.COMPANIA AND GSAP.BODEGA = RQU.BODEGA AND GSAP.UPG = "
       "RQUZ.UPG AND GSAP.IDTERCERO = RQUZ.IDTERCERO)"},
      {"quoted assignments whose quotation differs",
       "SELECT COUNT(*) FROM RQUZ WHERE RQUZ.CNSCTZ <> '' AND NOT EXISTS (SELECT 1 FROM CTZ, CTZI "
       "WHERE CTZ.CNSCTZ = RQUZ.CNSCTZ AND CTZ.IDTERCERO = RQUZ.IDTERCERO AND CTZ.VIA = RQUZ.VIA "
       "AND CTZ.COMPRADOR = RQUZ.COMPRADOR AND CTZ.TIPO_REQ = RQUZ.TIPO_REQ AND CTZI.CNSCTZ = "
       "RQUZ.CNSCTZ AND CTZI.ITEM_CTZ = RQUZ.ITEM_CTZ AND CTZI.CNSRQU = RQUZ.CNSRQU AND "
       "CTZI.ITEM_RQU = RQUZ.ITEM_RQU AND CTZI.ARTICULO = RQUZ.ARTICULO)"},
      {"quotation items no assignment leads to",
       "SELECT COUNT(*) FROM CTZI WHERE NOT EXISTS (SELECT 1 FROM RQUZ WHERE RQUZ.CNSCTZ = "
       "CTZI.CNSCTZ AND RQUZ.ITEM_CTZ = CTZI.ITEM_CTZ)"},
      {"order items without their quotation item",
       "SELECT COUNT(*) FROM OCPI WHERE NOT EXISTS (SELECT 1 FROM CTZI WHERE CTZI.CNSCTZ = "
       "OCPI.CNSCTZ AND CTZI.ITEM_CTZ = OCPI.ITEM_CTZ AND CTZI.ARTICULO = OCPI.ARTICULO)"},
      {"receipt items without their order item",
       "SELECT COUNT(*) FROM RMRI WHERE NOT EXISTS (SELECT 1 FROM OCPI WHERE OCPI.CNSOCP = "
       "RMRI.CNSOCP AND OCPI.ITEM_OC = RMRI.ITEM_OC AND OCPI.ARTICULO = RMRI.ARTICULO)"},
  };
  for (const auto& [what, statement] : orphans) EXPECT_EQ(sqlCount(statement), 0) << what;
}

// Internal keys: company, site and warehouse, then the request date, the clock and suffix "1";
// items numbered "0001", "0002"... without gaps.
TEST_F(DemoData, RequisitionsAreKeyedAndNumberedAsTheSystemDoes) {
  auto& RQU = gxdata::RQU();
  ASSERT_TRUE(RQU.sql("SELECT * FROM RQU ORDER BY RQU.CNSRQU").ok());
  // The requisitions are copied out first, so the checks below do not depend on RQU's current row
  // while RQUI is being read.
  std::vector<gxdata::RQU_Record> requisitions;
  while (RQU.next().ok()) requisitions.push_back(RQU.record());
  ASSERT_FALSE(requisitions.empty());
  for (const auto& r : requisitions) {
    const rt::YMD d = rt::ymdOf(r.F_SOLICITUD);
    char date[16];
    // Zero padding keeps the date at eight digits, so the 5th of March ends in 0305 and the key's
    // parts stay in fixed places.
    std::snprintf(date, sizeof date, "%04d%02d%02d", d.year, d.month, d.day);
    const std::string head = "C01S01" + r.BODEGA.str() + date;
    const std::string key = r.CNSRQU.str();
    // Only the head is compared in full. The clock part cannot be known here, so the rest is held
    // to its last character and its greatest length. A key shorter than the head fails the
    // comparison.
    EXPECT_EQ(key.substr(0, head.size()), head) << key;
    EXPECT_EQ(key.back(), '1') << key;
    EXPECT_LE(key.size(), 40u);

    auto& RQUI = gxdata::RQUI();
    // Clearing first keeps values of the previous requisition out of the key before the read is
    // positioned on this one.
    RQUI.clear();
    RQUI.CNSRQU = r.CNSRQU;
    ASSERT_TRUE(RQUI.set(RQUI.RQUILLAVE, 1).ok());
    int expected = 0;
    // Reading on in key order runs into the next requisition's items, so the loop must also stop
    // when CNSRQU changes.
    while (RQUI.next().ok() && RQUI.CNSRQU == r.CNSRQU) {
      char number[16];
      // The counter rises before it is printed, so the first item must be 0001. With items 0001
      // and 0003, the second is compared with 0002 and fails, which is how a gap or a wrong order
      // shows.
      std::snprintf(number, sizeof number, "%04d", ++expected);
      EXPECT_EQ(RQUI.ITEM_RQU.str(), number) << key;
    }
    // Without this, a requisition with no items would pass, as the loop would check nothing.
    EXPECT_GT(expected, 0) << key << " has no items";
  }
}

// The next number a window takes is free, for requisitions and quotations alike.
TEST_F(DemoData, ConsecutivesContinueAfterTheDemoNumbers) {
  // Each statement stops after the equals sign and takes the number as a quoted literal.
  const std::pair<const char*, const char*> prefixes[] = {
      {"RQU", "SELECT COUNT(*) FROM RQU WHERE RQU.NRO_RQU = "},
      {"CTZ", "SELECT COUNT(*) FROM CTZ WHERE CTZ.NRO_CTZ = "},
  };
  for (const auto& [prefix, used] : prefixes) {
    const rt::Text<16> next = brix::OGENGCSS(prefix);
    ASSERT_FALSE(next.blank()) << prefix;
    // Eight characters, the same width as the stored number 00000001 looked up below.
    EXPECT_EQ(next.size(), 8u) << next.str();
    EXPECT_EQ(sqlCount(used + brix::FNSQLFMT(next.view())), 0) << prefix << " " << next.str();
    // Shows that the demo numbers start at 1 in this same column, so the free number above is not
    // free merely because the table is empty.
    EXPECT_GT(sqlCount(std::string(used) + "'00000001'"), 0) << prefix;
  }
}

// The item form's path: the requisition transaction of VCO, its TRR dimensions known to VERDTR
// under the form's names, the cost centre flagged in TRC, and DTUP rows from every cost centre to
// a department value that exists.
TEST_F(DemoData, CostCentreDecidesTheDepartment) {
  auto& VCO = gxdata::VCO();
  VCO.clear();
  ASSERT_TRUE(VCO.get(VCO.VCOLLAVE).ok());
  // Kept as a string because it is used for both the TRA key and the TRR query.
  const std::string transaction = VCO.TRANS_RQU.str();
  auto& TRA = gxdata::TRA();
  TRA.clear();
  TRA.COMPANIA = "C01";
  TRA.TRANS = transaction;
  EXPECT_TRUE(TRA.get(TRA.TRALLAVE).ok());

  auto& TRR = gxdata::TRR();
  ASSERT_TRUE(TRR.sql("SELECT * FROM TRR WHERE TRR.COMPANIA = 'C01' AND TRR.TRANS = " +
                      brix::FNSQLFMT(transaction))
                  .ok());
  // The names are gathered before VERDTR is called on them, so the TRR read is over by then.
  std::vector<std::string> indexes;
  while (TRR.next().ok()) indexes.push_back(TRR.INDICE.str());
  std::string costCentre, department;
  for (const std::string& index : indexes) {
    EXPECT_FALSE(brix::VERDTR(index).blank()) << index;
    // The comparison ignores case, but the variable keeps the spelling stored in TRR, since the
    // later key reads and queries use it as their value.
    if (rt::equalText(rt::upper(index), "CCOSTO")) costCentre = index;
    if (rt::equalText(rt::upper(index), "DEPTO")) department = index;
  }
  ASSERT_FALSE(costCentre.empty()) << "no TRR row activates the field \"Ccosto\"";
  ASSERT_FALSE(department.empty()) << "no TRR row activates the field \"Depto\"";

  auto& TRC = gxdata::TRC();
  TRC.clear();
  TRC.COMPANIA = "C01";
  TRC.INDICE = costCentre;
  ASSERT_TRUE(TRC.get(TRC.TRCLLAVE).ok());
  EXPECT_EQ(TRC.JERARQUIA.str(), "1");

  // Departments are per company (DTX), cost centres general (DTS).
  ASSERT_FALSE(brix::VERDTR(department).blank());
  // Reads the DTR row that VERDTR is expected to have left current. The call is repeated for the
  // department because the loop above may have ended on another index.
  EXPECT_NE(gxdata::DTR().PORCIA, 0);
  const std::string centres =
      "SELECT COUNT(*) FROM DTS WHERE DTS.INDICE = " + brix::FNSQLFMT(costCentre);
  // There must be cost centres at all, or the zero expected next would prove nothing.
  EXPECT_GT(sqlCount(centres), 0);
  // Counts cost centres lacking a complete path: a DTUP row from the centre to the department
  // index, and a DTX value for that code in company C01. A DTUP row pointing at an absent
  // department still counts as a gap.
  EXPECT_EQ(sqlCount(centres +
                     " AND NOT EXISTS (SELECT 1 FROM DTUP, DTX WHERE DTUP.COMPANIA = "
                     "'C01' AND DTUP.INDICEPAPA = DTS.INDICE AND DTUP.CODIGOPAPA = "
                     "DTS.CODIGO AND DTUP.INDICEHIJO = " +
                     brix::FNSQLFMT(department) +
                     " AND DTX.INDICE = DTUP.INDICEHIJO AND DTX.CODIGO = DTUP.CODIGOHIJO AND "
                     "DTX.COMPANIA = 'C01')"),
            0)
      << "a cost centre that decides no department";
  // Every item carries the department its cost centre decides.
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM RQUI WHERE NOT EXISTS (SELECT 1 FROM DTUP WHERE "
                     "DTUP.INDICEPAPA = " +
                     brix::FNSQLFMT(costCentre) +
                     " AND DTUP.CODIGOPAPA = RQUI.CCOSTO AND DTUP.INDICEHIJO = " +
                     brix::FNSQLFMT(department) + " AND DTUP.CODIGOHIJO = RQUI.DPTO)"),
            0);
}

// What the automatic generation reads (single articles with a supply group and both limits),
// judged with the stock check's own figures: some fall below their threshold in each warehouse.
TEST_F(DemoData, SomeArticlesAreDueForAutomaticGeneration) {
  const std::string year = std::to_string(rt::yearOf(rt::today()));
  char month[4];
  // Two digits, so March is passed as 03.
  std::snprintf(month, sizeof month, "%02d", rt::monthOf(rt::today()));
  gxdata::PCTO_Group none;

  for (const host::DemoWarehouse& w : host::kDemoWarehouses) {
    auto& ART = gxdata::ART();
    ASSERT_TRUE(ART.sql("SELECT * FROM ART WHERE ART.COMPANIA = 'C01' AND ART.BODEGA = " +
                        brix::FNSQLFMT(w.code) +
                        " AND ART.TIPO = 'U' AND ART.UPG > '' AND ART.Q_MAXIMO > 0 AND "
                        "ART.Q_MINIMO > 0")
                    .ok());
    // Copied out before the loop, which reads GSA and calls the stock functions for each article.
    std::vector<gxdata::ART_Record> articles;
    while (ART.next().ok()) articles.push_back(ART.record());
    // Declared inside the warehouse loop, so each warehouse must have its own examples and one
    // cannot make up for another.
    int due = 0, notDue = 0, belowMinimum = 0;
    for (const auto& a : articles) {
      auto& GSA = gxdata::GSA();
      GSA.clear();
      GSA.COMPANIA = "C01";
      GSA.BODEGA = w.code;
      GSA.UPG = a.UPG;
      // HE-0001's group is left undefined on purpose: the generation logs it and goes on.
      if (a.ARTICULO == "HE-0001") {
        // The lookup has to fail here. Skipping the article then keeps it out of the counters and
        // away from the ASSERT below, which would end the test.
        EXPECT_FALSE(GSA.get(GSA.GSALLAVE).ok());
        continue;
      }
      ASSERT_TRUE(GSA.get(GSA.GSALLAVE).ok()) << a.ARTICULO.str();
      const double onHand = brixal::VEREXIST(w.code, a.ARTICULO.view(), year, month, none);
      // Both VERORDENADA figures are added to the stock on hand: 4 on hand with 3 and 2 gives 9
      // available.
      const double available = onHand + brixal::VERORDENADA(w.code, a.ARTICULO.view(), none) +
                               brixal::VERORDENADA(w.code, a.ARTICULO.view(), none, "R");
      // Type R uses the reorder quantity, any other type the minimum. std::round takes halves away
      // from zero, so 12.5 becomes 13.
      const double threshold = std::round(a.TIPO_REORDEN == "R" ? a.Q_REORDEN : a.Q_MINIMO);
      // Both comparisons are strict. With a threshold of 10 and a maximum of 50, 9 available is
      // due and 10 is not; with a maximum of 10, even 9 is not due.
      if (available < threshold && threshold < a.Q_MAXIMO)
        ++due;
      else
        ++notDue;
      // Looks at stock on hand alone and the unrounded minimum, so an article can count here and
      // still not be due: 4 on hand, 10 more on order and a minimum of 10.
      if (onHand < a.Q_MINIMO) ++belowMinimum;
    }
    EXPECT_GT(due, 0) << "warehouse " << w.code;
    EXPECT_GT(notDue, 0) << "warehouse " << w.code;
    EXPECT_GT(belowMinimum, 0) << "warehouse " << w.code;
  }
}

TEST_F(DemoData, ReferenceDataIsComplete) {
  // As with the orphans, each statement counts violations and must give 0. The supplier check
  // wants exactly three matching rows per group, each with its PRO row, and HE-0001 is left out to
  // match its exception in SomeArticlesAreDueForAutomaticGeneration.
  const std::pair<const char*, const char*> gaps[] = {
      {"supply groups whose buyer is no buyer",
       "SELECT COUNT(*) FROM GSA WHERE NOT EXISTS (SELECT 1 FROM FUN WHERE FUN.IDFUNCIONARIO = "
       "GSA.COMPRADOR AND FUN.CATEGORIA = 'COMPRADOR')"},
      {"supply groups without suppliers ranked 1, 2 and 3",
       "SELECT COUNT(*) FROM GSA WHERE (SELECT COUNT(*) FROM GSAP, PRO WHERE GSAP.COMPANIA = "
       "GSA.COMPANIA AND GSAP.BODEGA = GSA.BODEGA AND GSAP.UPG = GSA.UPG AND GSAP.INDICE IN (1, 2, "
       "3) AND PRO.IDTERCERO = GSAP.IDTERCERO) <> 3"},
      {"suppliers without a contact",
       "SELECT COUNT(*) FROM PRO WHERE NOT EXISTS (SELECT 1 FROM PROT WHERE PROT.IDTERCERO = "
       "PRO.IDTERCERO)"},
      {"articles without their supply group (but HE-0001, left so on purpose)",
       "SELECT COUNT(*) FROM ART WHERE ART.ARTICULO <> 'HE-0001' AND NOT EXISTS (SELECT 1 FROM GSA "
       "WHERE GSA.COMPANIA = ART.COMPANIA AND GSA.BODEGA = ART.BODEGA AND GSA.UPG = ART.UPG)"},
      {"articles whose unit has no name or no commercial unit of its own",
       "SELECT COUNT(*) FROM ART WHERE NOT EXISTS (SELECT 1 FROM UNI, UNC WHERE UNI.COMPANIA = "
       "ART.COMPANIA AND UNI.BODEGA = ART.BODEGA AND UNI.UNIDAD = ART.UNIDAD AND UNC.COMPANIA = "
       "ART.COMPANIA AND UNC.BODEGA = ART.BODEGA AND UNC.UNIDAD = ART.UNIDAD AND UNC.UNDCIAL = "
       "ART.UNIDAD)"},
      {"articles of no article group",
       "SELECT COUNT(*) FROM ART WHERE NOT EXISTS (SELECT 1 FROM GRA WHERE GRA.GRUPOART = "
       "ART.GRUPOART)"},
      {"articles without balances for this month and the month before",
       "SELECT COUNT(*) FROM ART WHERE (SELECT COUNT(*) FROM SAI WHERE SAI.COMPANIA = ART.COMPANIA "
       "AND SAI.BODEGA = ART.BODEGA AND SAI.ARTICULO = ART.ARTICULO) < 2"},
      {"purchasing defaults naming no buyer or route",
       "SELECT COUNT(*) FROM VCO WHERE NOT EXISTS (SELECT 1 FROM FUN, VIA WHERE FUN.IDFUNCIONARIO "
       "= VCO.COMPRADOR AND FUN.CATEGORIA = 'COMPRADOR' AND VIA.VIA = VCO.VIA)"},
      {"requesters who are no employee",
       "SELECT COUNT(*) FROM RQU WHERE NOT EXISTS (SELECT 1 FROM FUN WHERE FUN.IDFUNCIONARIO = "
       "RQU.USUARIO)"},
  };
  for (const auto& [what, statement] : gaps) EXPECT_EQ(sqlCount(statement), 0) << what;

  // Exactly one row each, so a duplicated route fails as a missing one does.
  for (const char* route : {"TER", "AER", "MAR"})
    EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM VIA WHERE VIA.VIA = '" + std::string(route) + "'"), 1);
  struct Variable {
    const char* name;
    const char* value;
  };
  // The last argument is a text none of the expected values equals, so a variable that falls back
  // to it fails the comparison.
  for (const Variable& v : {Variable{"RQUI:Imp_Unidad", "UNI"}, Variable{"Sys:FormatFecha", "@D12"},
                            Variable{"Rpt:Logo", "logo.png"}})
    EXPECT_EQ(brix::LEERVSV(v.name, 0, "", "Alfanumerica", "not there"), v.value) << v.name;
}

}  // namespace
