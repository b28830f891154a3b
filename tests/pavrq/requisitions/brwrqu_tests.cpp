// The requisition browse: which requisitions it lists, refreshing, annulment, the item list
// with stock and quantities on order following the highlighted requisition, the forms it runs,
// the select request, rights and restrictions, the header sort of the item list, and what
// opening and moving cost over 100,000 requisitions with 1,000,000 items.
#include <gtest/gtest.h>

#include "db/fault_plan.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brwrqu_data.h"
#include "classlib/browse_list.h"
#include "db/database.h"
#include "fixture.h"
#include "keoserv/admin.h"
#include "support/test_database.h"

namespace rqutest {
namespace {

constexpr const char* kTitle = "Requisiciones";

// Internal keys look like the form makes them, so a message that showed the key instead of
// the number could not pass.
std::string keyOf(int n) {
  return "C01S10120260315432000" + std::to_string(n);
}

// Seven requisitions, of which the browse lists three, with items, stock balances (SAI) and
// purchase orders (OCP / OCPI); and small builders for those.
class BrwRQUList : public RequisitionTest {
 protected:
  void SetUp() override {
    RequisitionTest::SetUp();
    if (HasFatalFailure()) return;
    addRequisition(keyOf(1), "0001");
    addRequisition(keyOf(2), "0002");
    addRequisition(keyOf(3), "0003", {.warehouse = "02"});  // another warehouse
    addRequisition(keyOf(4), "0004", {.company = "C02"});   // another company
    addRequisition(keyOf(5), "0005", {.state = "2"});       // assigned
    addRequisition(keyOf(6), "0006", {.state = "X"});       // annulled
    addRequisition(keyOf(7), "0007");
    addItem(keyOf(1), "0001", "ART-1", 12, "CC1");
    addItem(keyOf(1), "0002", "ART-2", 3);
    addItem(keyOf(2), "0001", "ART-1", 1234.5);
    // ART-1 this month: 15 in cost centre CC1 and 25 in CC2; another warehouse's stock does
    // not count. ART-2 moved last month only: its stock then is its stock now.
    addStock("01", "ART-1", "2026", "03", "CC1", 15);
    addStock("01", "ART-1", "2026", "03", "CC2", 25);
    addStock("02", "ART-1", "2026", "03", "", 99);
    addStock("01", "ART-2", "2026", "02", "", 7);
    // On order for ART-1 in the warehouse: 10 ordered, 4 received; neither another
    // warehouse's order nor an annulled one counts.
    addOrder("OC1", "01", "ART-1", 10, 4);
    addOrder("OC2", "02", "ART-1", 50, 0);
    addOrder("OC3", "01", "ART-1", 8, 0, "X");
  }

  // A balance of `article` in the warehouse for a period and cost centre.
  static void addStock(const char* warehouse, const char* article, const char* year,
                       const char* month, const char* costCentre, double stock) {
    gxdata::SAI_Table SAI;
    SAI.COMPANIA = "C01";
    SAI.BODEGA = warehouse;
    SAI.ARTICULO = article;
    SAI.ANO = year;
    SAI.MES = month;
    SAI.CCOSTO = costCentre;
    SAI.EXIST = stock;
    ok(SAI.insert());
  }
  // A purchase order of the warehouse with one item still owing ordered - received.
  static void addOrder(const char* key, const char* warehouse, const char* article, double ordered,
                       double received, const char* state = "1") {
    gxdata::OCP_Table OCP;
    OCP.CNSOCP = key;
    OCP.COMPANIA = "C01";
    OCP.BODEGA = warehouse;
    OCP.NRO_OC = key;
    OCP.ESTADO = state;
    ok(OCP.insert());
    gxdata::OCPI_Table OCPI;
    OCPI.CNSOCP = key;
    OCPI.ITEM_OC = "0001";
    OCPI.ARTICULO = article;
    OCPI.Q_ORDENADA = ordered;
    OCPI.Q_RECIBIDA = received;
    ok(OCPI.insert());
  }

  // The stored state of a requisition; "(none)" when the table has no such row.
  static std::string storedState(const std::string& key) {
    const StoredRequisition r = stored(key);
    return r.found ? r.state : "(none)";
  }
  // Writes a requisition's row as another user would, while the browse is open.
  static void setStoredState(const std::string& key, const char* state) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    ok(RQU.get(RQU.RQULLAVE0));
    RQU.ESTADO = state;
    ok(RQU.update());
  }
  static void removeStored(const std::string& key) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    ok(RQU.get(RQU.RQULLAVE0));
    ok(RQU.remove());
  }

  // Runs the browse under `request` against the script; answers GLOBALRESPONSE.
  static uint8_t runBrowse(rt::ScriptDisplay& s, uint8_t request = gxdata::kNoRequest) {
    return runProcedure(s, pavrq::BrwRQU, request);
  }
};

TEST_F(BrwRQUList, ListsOnlyRegisteredRequisitionsOfTheUsersCompanyAndWarehouse) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      .expectRows("?Browse:1",
                  {{"0001", "S", "", "15.03.2026", "01.04.2026", "", "E001", "2", "01", "1"},
                   {"0002"},
                   {"0007"}})
      .expectHidden("?Select")  // offered only to a caller that asked for a requisition
      .press("?Close");
  EXPECT_EQ(runBrowse(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(BrwRQUList, RefreshShowsWhatTheTableHoldsAndASavedStateTwoLeavesTheList) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      .expectRows("?Browse:1", {{"0001"}, {"0002"}, {"0007"}})
      .expect(meanwhile([] {
        setStoredState(keyOf(2), "2");  // assigned by another user
        setStoredState(keyOf(5), "1");  // an assignment deleted: registered again
        addRequisition(keyOf(8), "0008");
      }))
      .press("?Button10")
      .expectRows("?Browse:1", {{"0001"}, {"0005"}, {"0007"}, {"0008"}})
      // Saved by the header form in state "2": gone from the list at once.
      .pickRow("?Browse:1", 2)
      .press("?Change:3")
      .window("Cambiando  Requisición")
      .expectValue("?RQU:NRO_RQU", "0005")
      .type("?RQU:ESTADO", "2")
      .press("?OK")
      .window(kTitle)
      .expectRows("?Browse:1", {{"0001"}, {"0007"}, {"0008"}})
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedState(keyOf(5)), "2");
}

TEST_F(BrwRQUList, AnnulmentAsksWithTheNumberAndOnlyOkAnnuls) {
  struct Case {
    rt::Button answer;
    const char* stateAfter;
    std::vector<std::vector<std::string>> rowsAfter;
    int itemsShownAfter;  // the item list follows the row highlighted afterwards
  };
  const Case cases[] = {
      {rt::Button::Ok, "X", {{"0001"}, {"0007"}}, 0},
      {rt::Button::No, "1", {{"0001"}, {"0002"}, {"0007"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rt::buttonName(c.answer));
    setStoredState(keyOf(2), "1");  // each case starts from the registered requisition
    rt::ScriptDisplay s;
    s.window(kTitle)
        .pickRow("?Browse:1", 2)
        .press("?Button11")
        .expectMessage("Seguro que desea anular la requision 0002")
        .caption("Anulación de Requisiones")
        .icon(rt::Icon::Exclamation)
        .buttons(rt::Button::Ok | rt::Button::No)
        .answer(c.answer)
        .expectRows("?Browse:1", c.rowsAfter)
        .expectRowCount("?List", c.itemsShownAfter)
        .press("?Close");
    runBrowse(s);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_EQ(storedState(keyOf(2)), c.stateAfter);
    EXPECT_EQ(storedItems(keyOf(2)).size(), 1u);  // annulment touches only the header
  }
}

TEST_F(BrwRQUList, AnnullingARequisitionDeletedMeanwhileSaysSoAndChangesNothing) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      .pickRow("?Browse:1", 2)
      .expect(meanwhile([] { removeStored(keyOf(2)); }))
      .press("?Button11")
      .expectMessage("No encuentra requisición")
      .caption("Atencion")
      .icon(rt::Icon::Question)
      .answer(rt::Button::Ok)
      .expectRows("?Browse:1", {{"0001"}, {"0002"}, {"0007"}})  // not read again
      .expectSelected("?Browse:1", 2)
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedState(keyOf(1)), "1");
  EXPECT_EQ(storedState(keyOf(7)), "1");
}

TEST_F(BrwRQUList, ItemListFollowsTheHighlightWithStockAndQuantityOnOrderPerItem) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      // Cost centre CC1 narrows the stock; "Ordenada" is what purchase orders still owe.
      .expectRows("?List",
                  {{"0001", "ART-1", "Articulo ART-1", "", "15.00", "12.00", "6.00", "CC1"},
                   {"0002", "ART-2", "Articulo ART-2", "", "7.00", "3.00", "0.00"}})
      .pickRow("?Browse:1", 2)
      // No dimensions: the stock of every balance of the warehouse.
      .expectRows("?List", {{"0001", "ART-1", "Articulo ART-1", "", "40.00", "1,234.50", "6.00"}})
      .pickRow("?Browse:1", 3)
      .expectRowCount("?List", 0)
      .pickRow("?Browse:1", 1)
      .expectRowCount("?List", 2)
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(BrwRQUList, EachListInsertsChangesAndDeletesThroughItsForm) {
  addConsecutive("RQU", 7, 4);
  addArticle("ART-9", "Tornillo");
  const auto confirmDelete = "¿Confirma que desea borrar este registro?";
  rt::ScriptDisplay s;
  s.window(kTitle)
      .press("?Insert:3")
      .window("Insertando Requisición")
      .press("?OK")
      .window(kTitle)
      .expectRows("?Browse:1", {{"0001"}, {"0002"}, {"0007"}, {"0008"}})
      .expectSelected("?Browse:1", 4)
      .expectRowCount("?List", 0)
      // The item form works on the new requisition, highlighted in the upper list.
      .press("?Insert")
      .window("Insertando Items de Requisición")
      .expectValue("?RQUI:ITEM_RQU", "0001")
      .type("?RQUI:ARTICULO", "ART-9")
      .type("?RQUI:Q_SOLICITADA", "4")
      .press("?OK")
      .window(kTitle)
      .expectRows("?List", {{"0001", "ART-9", "Tornillo", "", "0.00", "4.00", "0.00"}})
      .press("?Change")
      .window("Cambiando Items de Requisición")
      .type("?RQUI:Q_SOLICITADA", "6")
      .press("?OK")
      .window(kTitle)
      .expectRows("?List", {{"0001", "ART-9", "Tornillo", "", "0.00", "6.00"}})
      .press("?Delete")
      .expectMessage(confirmDelete)
      .answer(rt::Button::Yes)
      .expectRowCount("?List", 0)
      .press("?Delete:3")
      .expectMessage(confirmDelete)
      .answer(rt::Button::Yes)
      .expectRows("?Browse:1", {{"0001"}, {"0002"}, {"0007"}})
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
}

// With no requisition listed (the last one just annulled) the item list's insert says so and
// opens no item form.
TEST_F(BrwRQUList, WithTheRequisitionListEmptyNoItemCanBeInserted) {
  ok(gxdata::RQU().sql("DELETE FROM RQU WHERE CNSRQU <> '" + keyOf(1) + "'"));
  ok(gxdata::RQUI().sql("DELETE FROM RQUI"));
  rt::ScriptDisplay s;
  s.window(kTitle)
      .expectRowCount("?Browse:1", 1)
      .press("?Button11")
      .answer(rt::Button::Ok)
      .expectRowCount("?Browse:1", 0)
      .press("?Insert")
      .expectMessage(
          "No hay requisición a la cual agregar el item: inserte o escoja primero una requisición")
      .answer(rt::Button::Ok)
      .window(kTitle)
      .expectRowCount("?List", 0)
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
  ok(gxdata::RQUI().sql("SELECT * FROM RQUI"));
  EXPECT_FALSE(gxdata::RQUI().next().ok()) << "no item was written";
  gxdata::RQUI().endStatement();
}

TEST_F(BrwRQUList, HeaderClicksSortTheItemListByItsOwnColumnsOnly) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      .expectRows("?List", {{"0001"}, {"0002"}})
      .headerClick("?List", 6)  // " Solicitada": 12 and 3
      .expectHeader("?List", 6, " Solicitada[+]")
      .expectRows("?List", {{"0002", "ART-2"}, {"0001", "ART-1"}})
      .headerClick("?List", 6)
      .expectHeader("?List", 6, " Solicitada[-]")
      .expectRows("?List", {{"0001"}, {"0002"}})
      // "Existencia" is computed for each row, not read: it cannot order the list.
      .headerClick("?List", 5)
      .expectHeader("?List", 5, "Existencia")
      .expectHeader("?List", 6, " Solicitada[-]")
      .expectRows("?List", {{"0001"}, {"0002"}})
      .expectHeader("?Browse:1", 2, "Tipo Req")  // each list has its own sort
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(BrwRQUList, SelectRequestLeavesTheHighlightedRequisitionInTheBuffer) {
  rt::ScriptDisplay s;
  s.window(kTitle).expectHidden("?Select", false).pickRow("?Browse:1", 3).press("?Select");
  EXPECT_EQ(runBrowse(s, gxdata::kSelect), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(std::string(gxdata::RQU().CNSRQU.clipped()), keyOf(7));
}

TEST_F(BrwRQUList, WithoutTheChangeRightNoChangeButtonShowsAndRestrictionsRuleTheRest) {
  ok(keoserv::setGroupRights("PAVRQ", kBrowseName, "COMP", {1, 0, 1, 0}));
  ok(keoserv::setProcedureFlag("PAVRQ", kBrowseName, true));
  ok(keoserv::setRestriction("PAVRQ", kBrowseName, "?Button11", "COMP", "1D"));
  ok(keoserv::setRestriction("PAVRQ", kBrowseName, "?Button10", "COMP", "1H"));
  rt::ScriptDisplay s;
  s.window(kTitle)
      .expectHidden("?Change:3")
      .expectHidden("?Change")
      .expectHidden("?Insert:3", false)
      .expectHidden("?Delete", false)
      .expectEnabled("?Button11", false)
      .expectHidden("?Button10")
      // Enter is the change action's key: switched off, it opens no form on either list.
      .focus("?Browse:1")
      .alertKey(classlib::browse_key::kEnter)
      .focus("?List")
      .alertKey(classlib::browse_key::kEnter)
      .expectHidden("?Change")
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
}

// ----- 100,000 requisitions with 1,000,000 items: the data are built once for the program. -----

class BrwRQUBig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tdb_ = new testsupport::TestDatabase;
    if (!tdb_->ok()) return;
    db::Status st = pavrqtest::createTables();
    if (st.ok()) st = grantAll();
    if (st.ok()) st = brwrqudata::loadBigData();
    built_ = st.ok();
    buildError_ = st.text();
  }
  static void TearDownTestSuite() {
    delete tdb_;
    tdb_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(tdb_->ok()) << tdb_->error();
    ASSERT_TRUE(built_) << buildError_;
    signIn();
  }
  void TearDown() override { rt::setFixedClock(0, 0); }

  // Cell `column` of row `row` of a list (both from 1) holds `text`, blanks around it aside.
  static std::function<std::string(rt::Window&)> cellIs(std::string list, int row, int column,
                                                        std::string text) {
    return [=](rt::Window& w) -> std::string {
      const rt::Control* c = w.find(list);
      if (!c || row > static_cast<int>(c->list.rows.size()))
        return list + " has no row " + std::to_string(row);
      std::string_view cell = rt::clip(c->list.rows[row - 1].cells.at(column - 1));
      cell.remove_prefix(std::min(cell.find_first_not_of(' '), cell.size()));
      return cell == text ? ""
                          : list + " shows \"" + std::string(cell) + "\", not \"" + text + "\"";
    };
  }

  static testsupport::TestDatabase* tdb_;
  static bool built_;
  static std::string buildError_;
};
testsupport::TestDatabase* BrwRQUBig::tdb_ = nullptr;
bool BrwRQUBig::built_ = false;
std::string BrwRQUBig::buildError_;

TEST_F(BrwRQUBig, OpeningAndMovingReadAboutAPageOfEachListAndFiguresOnlyForTheItemsShown) {
  // A page of requisitions, the ten items of the highlighted one, and for each item read its
  // stock (one row: the period's total) and its quantity on order (one row); highlighting a
  // row reads nothing more. In statements: a page each, and two per item shown; opening adds
  // the frame's one for the user, the rights (the user's own and the group's) and the
  // restrictions flag.
  constexpr uint64_t kPage = 20, kItems = brwrqudata::kItemsPerRequisition;
  constexpr uint64_t kFigures = 2 * kItems;
  constexpr uint64_t kSlack = 5;  // the row that tells a page is the last, and the like
  constexpr uint64_t kFrameStatements = 1;
  struct Counts {
    uint64_t rows = 0, statements = 0;
  };
  Counts mark, open, move, pageDown;
  auto now = [] { return Counts{db::rowsReadOnThisThread(), db::statementsRunOnThisThread()}; };
  auto since = [&](Counts& into) {
    return [&into, &mark, now](rt::Window&) {
      const Counts n = now();
      into = {n.rows - mark.rows, n.statements - mark.statements};
      return std::string();
    };
  };
  rt::ScriptDisplay s;
  s.window(kTitle)
      .expect(since(open))
      .expectRowCount("?Browse:1", static_cast<int>(kPage))
      .expect(cellIs("?Browse:1", 9, 1, "000009"))
      .expect(cellIs("?Browse:1", 10, 1, "000011"))  // "000010" is assigned: not listed
      .expectRowCount("?List", static_cast<int>(kItems))
      .expect(cellIs("?List", 1, 5, "100.00"))  // the stock of A0000
      .expect(cellIs("?List", 1, 7, "7.00"))    // its quantity on order
      .expect(meanwhile([&] { mark = now(); }))
      .pickRow("?Browse:1", 12)
      .expect(since(move))
      .expectRowCount("?List", static_cast<int>(kItems))
      .expect(meanwhile([&] { mark = now(); }))
      .focus("?Browse:1")
      .alertKey(classlib::browse_key::kPageDown)
      .expect(since(pageDown))
      .expectRowCount("?Browse:1", static_cast<int>(kPage))
      .press("?Close");
  mark = now();
  runProcedure(s, pavrq::BrwRQU, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_LE(open.rows, kPage + kItems + kFigures + kSlack);
  EXPECT_LE(move.rows, kItems + kFigures + kSlack);  // the item list only
  EXPECT_LE(pageDown.rows, kPage + kItems + kFigures + kSlack);
  EXPECT_EQ(open.statements, kFrameStatements + 2 + kFigures);
  EXPECT_EQ(move.statements, 1 + kFigures);
  EXPECT_EQ(pageDown.statements, 2 + kFigures);
  RecordProperty("rows_read_open", static_cast<int>(open.rows));
  RecordProperty("rows_read_move", static_cast<int>(move.rows));
  RecordProperty("rows_read_page_down", static_cast<int>(pageDown.rows));
}

}  // namespace
// ----- Failures of the table layer. -----

TEST_F(BrwRQUList, AnAnnulmentTheDatabaseRefusesIsToldAndTheRequisitionStays) {
  db::FaultPlan plan;
  plan.fail("RQU", db::FaultOp::Update, 1, db::Code::LockTimeout);
  RecordingDisplay s;
  s.window(kTitle)
      .pickRow("?Browse:1", 2)
      .press("?Button11")
      .expectMessage("Seguro que desea anular la requision 0002")
      .answer(rt::Button::Ok)
      .answer(rt::Button::Ok)
      .expectRows("?Browse:1", {{"0001"}, {"0002"}, {"0007"}})
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(plan.injected(), 1);
  ASSERT_EQ(s.boxes.size(), 2u);
  EXPECT_EQ(s.boxes[1].text.rfind("No se pudo cambiar el registro de RQU|", 0), 0u)
      << s.boxes[1].text;
  EXPECT_EQ(s.boxes[1].icon, rt::Icon::Exclamation);
  EXPECT_EQ(storedState(keyOf(2)), "1");
}

// Each of the ten dimensions of an item narrows its stock to the balances of its value; a
// balance that does not carry the dimension is not narrowed by it.
TEST_F(BrwRQUList, EachDimensionOfTheItemNarrowsItsStock) {
  struct Case {
    const char* name;
    rt::Text<20> gxdata::RQUI_Record::*item;
    rt::Text<20> gxdata::SAI_Record::*balance;
  };
  using I = gxdata::RQUI_Record;
  using B = gxdata::SAI_Record;
  const Case cases[] = {
      {"Ccosto", &I::CCOSTO, &B::CCOSTO},
      {"Producto", &I::PRODUCTO, &B::PRODUCTO},
      {"Ubicacion", &I::UBICACION, &B::UBICACION},
      {"Depto", &I::DPTO, &B::DPTO},
      {"Seccion", &I::SECCION, &B::SECCION},
      {"Grupo", &I::GRUPO, &B::GRUPO},
      {"Area", &I::AREA, &B::AREA},
      {"Sucursal", &I::SUCURSAL, &B::SUCURSAL},
      {"SubGrupo", &I::SUBGRUPO, &B::SUBGRUPO},
      {"Proyecto", &I::PROYECTO, &B::PROYECTO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ok(db::exec("DELETE FROM SAI"));
    ok(db::exec("DELETE FROM RQUI WHERE CNSRQU = '" + keyOf(7) + "'"));
    for (const auto& [value, stock] : {std::pair{"V1", 3.0}, std::pair{"V2", 5.0}}) {
      gxdata::SAI_Table SAI;
      SAI.COMPANIA = "C01";
      SAI.BODEGA = "01";
      SAI.ARTICULO = "ART-9";
      SAI.ANO = "2026";
      SAI.MES = "03";
      SAI.*(c.balance) = value;
      SAI.EXIST = stock;
      ok(SAI.insert());
    }
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = keyOf(7);
    RQUI.ITEM_RQU = "0001";
    RQUI.ARTICULO = "ART-9";
    RQUI.*(c.item) = "V2";
    ok(RQUI.insert());
    rt::ScriptDisplay s;
    s.window(kTitle)
        .pickRow("?Browse:1", 3)
        .expectRows("?List", {{"0001", "ART-9", "", "", "5.00"}})
        .press("?Close");
    runBrowse(s);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

}  // namespace rqutest
