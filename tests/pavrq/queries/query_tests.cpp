// The three requisition queries over one small set: what each list shows, how the lower lists
// follow, the state word's filters, the follow-up columns, the open-for-quotation filter, the
// select request, and the header sort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/fault_plan.h"
#include "fixture.h"
#include "pavrq/queries/queries.h"

namespace querytest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Six requisitions of company C01, warehouse 01, and two elsewhere:
//   0001 state 2: item 0001 assigned to P1 (quoted CTZ1/0001, ordered OC1/0003, received
//                 RM1/0007), P2 (not quoted), P3 (quoted CTZ1/0002, ordered OC1/0004, not
//                 received); item 0002 without assignments.
//   0002 state 1: item 0001 without assignments.
//   0003 state 3: item 0001 assigned to P2, not quoted.
//   0004 state 2: item 0001 quoted by P1 (CTZ1/0003), never ordered.
//   0005 state X (annulled): item 0001 without assignments.
//   0006 state 2: no items.
class Queries : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* p : {"Pavrq:SlcRQUestado", "pavrq:SlcRQURQUI", "pavrq:SlcRQURQUZ"})
      allow(p, pavrqtest::kAllRights);
    addSupplier("P1", "Ferreteria Uno");
    addSupplier("P2", "Suministros Dos");
    addSupplier("P3", "Tornillos Tres");
    addQuotation("CTZ1", "00000001");
    addOrder("OC1");
    addRequisition("K1", "0001", "2");
    addItem("K1", "0001");
    addItem("K1", "0002", "ART-2");
    addAssignment("K1", "0001", "P1", "CTZ1", "0001");
    addAssignment("K1", "0001", "P2");
    addAssignment("K1", "0001", "P3", "CTZ1", "0002");
    addOrderItem("OC1", "0003", "CTZ1", "0001", 5);
    addOrderItem("OC1", "0004", "CTZ1", "0002", 0);
    addReceipt("RM1", "0007", "OC1", "0003");
    addRequisition("K2", "0002", "1");
    addItem("K2", "0001");
    addRequisition("K3", "0003", "3");
    addItem("K3", "0001");
    addAssignment("K3", "0001", "P2");
    addRequisition("K4", "0004", "2");
    addItem("K4", "0001");
    addAssignment("K4", "0001", "P1", "CTZ1", "0003");
    addRequisition("K5", "0005", "X");
    addItem("K5", "0001");
    addRequisition("K6", "0006", "2");
    addRequisition("K7", "0007", "1", "02");         // another warehouse
    addRequisition("K8", "0008", "1", "01", "C02");  // another company
  }
};

TEST_F(Queries, StatusQueryWalksRequisitionItemAndAssignmentWithQuotationAndOrder) {
  rt::ScriptDisplay s;
  s.window("Consulta Estado de Requisiciones")
      .expectRows("?Browse:1", {{"0001", "S", "", "15.03.26", "01.04.26", "", "1", "2"},
                                {"0002"},
                                {"0003"},
                                {"0004"},
                                {"0005"},
                                {"0006"}})
      .expectHidden("?Select:2")  // a caller that asks for a requisition gets it
      .expectRows("?List", {{"0001", "ART-1", "Articulo ART-1", "FE", "5.00", "0.00", ""},
                            {"0002", "ART-2"}})
      .expectRows("?List:2", {{"P1", "Ferreteria Uno", "00000001", "0001", "OC1", "0003", "S"},
                              {"P2", "Suministros Dos", "", "", "", "", "S"},
                              {"P3", "Tornillos Tres", "00000001", "0002", "OC1", "0004"}})
      .pickRow("?List", 2)
      .expectRowCount("?List:2", 0)
      .pickRow("?Browse:1", 4)
      .expectRows("?List", {{"0001"}})
      .expectRows("?List:2", {{"P1", "Ferreteria Uno", "00000001", "0003", "", "", "S"}})
      .press("?Close");
  EXPECT_EQ(runProcedure(s, pavrq::SlcRQUestado, gxdata::kNoRequest), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(Queries, EachQueryUnderTheSelectRequestLeavesTheChosenRequisitionInTheBuffer) {
  const struct {
    void (*procedure)();
    const char* select;
    const char* title;
  } cases[] = {
      {pavrq::SlcRQUestado, "?Select:2", "Consulta Estado de Requisiciones"},
      {pavrq::SlcRQURQUI, "?Select", "Consulta de Requisiciones"},
      {pavrq::SlcRQURQUZ, "?Select", "Consulta de Requisiciones"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.select);
    gxdata::RQU().clear();
    rt::ScriptDisplay s;
    s.window(c.title).expectHidden(c.select, false).pickRow("?Browse:1", 2).press(c.select);
    EXPECT_EQ(runProcedure(s, c.procedure, gxdata::kSelect), gxdata::kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_EQ(gxdata::RQU().NRO_RQU.str(), "0002");
  }
}

TEST_F(Queries, ItemQueryShowsOnlyRequisitionsAndItemsInTheChosenState) {
  const struct {
    const char* word;
    Rows requisitions;
    Rows itemsOfFirst;
  } cases[] = {
      // Every requisition and every item when the word filters nothing.
      {"Generales",
       {{"0001"}, {"0002"}, {"0003"}, {"0004"}, {"0005"}, {"0006"}},
       {{"0001"}, {"0002"}}},
      {"", {{"0001"}, {"0002"}, {"0003"}, {"0004"}, {"0005"}, {"0006"}}, {{"0001"}, {"0002"}}},
      {"Otra cosa",
       {{"0001"}, {"0002"}, {"0003"}, {"0004"}, {"0005"}, {"0006"}},
       {{"0001"}, {"0002"}}},
      // 0003 still has an unquoted assignment, but its state is "3".
      {"asignadas", {{"0001"}}, {{"0001"}}},
      {"Generadas", {{"0002"}}, {{"0001"}}},
      // 0003's only assignment is unquoted; 0005 (annulled, "X" >= "2") has none.
      {"Con Cotizacion", {{"0001"}, {"0004"}}, {{"0001"}}},
      {"Con Orden de Compra", {{"0001"}}, {{"0001"}}},
      {"Recibidas", {{"0001"}}, {{"0001"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    GLO::ESTADORQU = c.word;
    rt::ScriptDisplay s;
    s.window("Consulta de Requisiciones")
        .expectValue("?GLO:ESTADORQU", c.word)
        .expectRows("?Browse:1", c.requisitions)
        .expectRows("?List", c.itemsOfFirst)
        .press("?Close");
    EXPECT_EQ(runProcedure(s, pavrq::SlcRQURQUI, gxdata::kNoRequest), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

TEST_F(Queries, ItemQueryFollowsEachAssignmentToOrderAndReceipt) {
  GLO::ESTADORQU = "Generales";
  rt::ScriptDisplay s;
  s.window("Consulta de Requisiciones")
      .expectRows("?Browse:1", {{"0001", "S", "", "15.03.26", "01.04.26", "", "E001", "1", "2"},
                                {"0002"},
                                {"0003"},
                                {"0004"},
                                {"0005"},
                                {"0006"}})
      .expectRows("?List",
                  {{"0001", "ART-1", "Articulo ART-1", "FE", "MROD", "TER", "5.00", "0.00", "0.00"},
                   {"0002"}})
      .expectRows("?List:2",
                  {{"P1", "Ferreteria Uno", "00000001", "0001", "OC1", "0003", "RM1", "0007", "S"},
                   {"P2", "Suministros Dos", "", "", "", "", "", "", "S"},
                   // ordered, nothing received: the receipt columns stay blank
                   {"P3", "Tornillos Tres", "00000001", "0002", "OC1", "0004", "", "", "S"}})
      .pickRow("?Browse:1", 4)
      // quoted, never ordered: order and receipt blank
      .expectRows("?List:2", {{"P1", "Ferreteria Uno", "00000001", "0003", "", "", "", ""}})
      .pickRow("?Browse:1", 6)
      .expectRowCount("?List", 0)
      .expectRowCount("?List:2", 0)
      .press("?Close");
  runProcedure(s, pavrq::SlcRQURQUI, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(Queries, ARefusedFollowUpStatementStopsWithItsCopyAndTheQueryGoesOn) {
  GLO::ESTADORQU = "Generales";
  // The receipt of the first assignment's order item is the first statement on RMRI.
  const std::string statement =
      "SELECT * FROM RMRI WHERE RMRI.CNSOCP = 'OC1' AND RMRI.ITEM_OC = '0003' ORDER BY "
      "RMRI.CNSOCP";
  const std::string code = db::codeName(db::Code::SqlError);
  const std::string stop = "Error de SQL " + statement + " " + code +
                           " (fault plan): " + db::faultOpName(db::FaultOp::Sql) + " on RMRI";
  db::FaultPlan plan;
  plan.fail("RMRI", db::FaultOp::Sql, 1, db::Code::SqlError);
  rt::ScriptDisplay s;
  s.expectStop(stop)
      .goOn()
      .window("Consulta de Requisiciones")
      .expectRowCount("?List:2", 3)
      .expectClipboard(statement)
      .press("?Close");
  runProcedure(s, pavrq::SlcRQURQUI, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(plan.injected(), 1);
}

TEST_F(Queries, OpenForQuotationShowsRequisitionsUpToStateTwoWithTheirUnquotedItemsOnly) {
  rt::ScriptDisplay s;
  s.window("Consulta de Requisiciones")
      // 0003 is in state 3, 0004's only item is quoted, 0005 is annulled, 0006 has no item.
      .expectRows("?Browse:1",
                  {{"0001", "S", "", "15.03.26", "01.04.26", "", "E001", "1", "2"}, {"0002"}})
      .expectRows("?List", {{"0002", "ART-2"}})
      .pickRow("?Browse:1", 2)
      .expectRows("?List", {{"0001", "ART-1"}})
      .press("?Close");
  runProcedure(s, pavrq::SlcRQURQUZ, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(Queries, HeaderClicksSortEachListOfTheStatusQuery) {
  rt::ScriptDisplay s;
  s.window("Consulta Estado de Requisiciones")
      .headerClick("?Browse:1", 8)  // "Estado": 1, 2, 2, 2, 3, X
      .expectHeader("?Browse:1", 8, "Estado[+]")
      .expectRows("?Browse:1", {{"0002"}, {"0001"}, {"0004"}, {"0006"}, {"0003"}, {"0005"}})
      .pickRow("?Browse:1", 2)
      .headerClick("?List:2", 1)
      .headerClick("?List:2", 1)
      .expectHeader("?List:2", 1, "Proveedor[-]")
      .expectRows("?List:2", {{"P3"}, {"P2"}, {"P1"}})
      // The supplier's name is read for each row, not by the list: it does not sort.
      .headerClick("?List:2", 2)
      .expectHeader("?List:2", 2, "Razón Social")
      .press("?Close");
  runProcedure(s, pavrq::SlcRQUestado, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
}

}  // namespace
}  // namespace querytest
