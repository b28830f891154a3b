// The supplier queries: the groups a supplier serves and their articles (SlcPROGSAP), the
// assignments of each supplier (SlcPROasg), who supplies an article (SlcARTGSAP) and the
// ranking of a group's suppliers (SlcGSAGSAP).
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "gxdata/request.h"

namespace querytest {
namespace {

class SupplierQueries : public CatalogQueryTest {
 protected:
  void SetUp() override {
    CatalogQueryTest::SetUp();
    if (HasFatalFailure()) return;
    addSupplier("P1", "Ferreteria Uno");
    addSupplier("P2", "Distribuidora Dos", "555-0202");
    addGroup("G1", "Tornilleria");
  }
};

TEST_F(SupplierQueries, GroupsOfASupplierAndArticlesMatchingTheGroupCodeIgnoringCaseAndBlanks) {
  // P1 serves G1 and "g2" here; its groups of another warehouse or company are not listed.
  addSupplierOfGroup("G1", "P1", 1);
  addSupplierOfGroup("g2", "P1", 1);
  addSupplierOfGroup("G3", "P1", 1, "C01", "02");
  addSupplierOfGroup("G4", "P1", 1, "C02", "01");
  addSupplierOfGroup("G1", "P2", 1);
  // Articles of group G1 in any warehouse or company and in any case; none without a group.
  addArticle("A1", {.group = "G1"});
  addArticle("A2", {.warehouse = "02", .group = "g1 "});
  addArticle("A3", {.group = ""});
  addArticle("A4", {.company = "C02", .group = "G2"});
  addArticle("A5", {.group = "G11"});
  rt::ScriptDisplay s;
  s.window("Grupos de Articulos que Suministra")
      .expectRowCount("?Browse:1", 0)  // no supplier chosen yet
      .type("?glo:IDTERCERO", "P1")
      .expectValue("?PRO:RAZONSOCIAL", "Ferreteria Uno")
      .expectRows("?Browse:1", {{"G1", "Tornilleria", "E001"}, {"g2", "", ""}})
      .expectRows("?List", {{"A1", "Articulo A1"}, {"A2", "Articulo A2"}})
      .pickRow("?Browse:1", 2)
      .expectRows("?List", {{"A4", "Articulo A4"}})
      // A code PRO does not hold opens the supplier selector at the next code.
      .type("?glo:IDTERCERO", "P15")
      .window("Proveedores")
      .press("?Select")
      .window("Grupos de Articulos que Suministra")
      .expectValue("?glo:IDTERCERO", "P2")
      .expectRows("?Browse:1", {{"G1", "Tornilleria"}})
      // A selector closed without a choice keeps the list and puts the focus back.
      .type("?glo:IDTERCERO", "ZZ")
      .window("Proveedores")
      .press("?Close")
      .window("Grupos de Articulos que Suministra")
      .expectFocus("?glo:IDTERCERO")
      .expectRows("?Browse:1", {{"G1", "Tornilleria"}})
      .press("?Close");
  EXPECT_EQ(runProcedure(s, pavrq::SlcPROGSAP, gxdata::kNoRequest), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(GLO::STRING.clipped(), "Proveedor");  // the selector's parameter
}

// On opening, the groups are those of the supplier the field shows, whatever supplier an
// earlier window left in the thread's PRO buffer.
TEST_F(SupplierQueries, GroupsOnOpeningAreThoseOfTheSupplierTheFieldShows) {
  addSupplierOfGroup("G1", "P1", 1);
  addSupplierOfGroup("G1", "P2", 1);
  addSupplierOfGroup("G3", "P2", 1);
  for (const char* shown : {"", "P1"}) {
    SCOPED_TRACE(shown);
    GLO::IDTERCERO = shown;
    gxdata::PRO().IDTERCERO = "P2";
    gxdata::GSAP().IDTERCERO = "P2";
    rt::ScriptDisplay s;
    s.window("Grupos de Articulos que Suministra")
        .expectValue("?glo:IDTERCERO", shown)
        .expectRowCount("?Browse:1", *shown ? 1 : 0)
        .press("?Close");
    runProcedure(s, pavrq::SlcPROGSAP, gxdata::kNoRequest);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

TEST_F(SupplierQueries, AssignmentsOfASupplierInTheUsersWarehouseWithQuotationAndOrder) {
  addRequisition("K1", "R-1");
  addRequisition("K2", "R-2", "C02");        // another company
  addRequisition("K3", "R-3", "C01", "02");  // another warehouse
  addItem("K1", "0001", "A1", 3);
  addItem("K1", "0002", "A2", 4);
  addItem("K2", "0001", "A1", 5);
  addItem("K3", "0001", "A1", 6);
  addQuotation("Q1", "CTZ-1");
  addOrder("O1", "OC-1", "Q1", "0001", "0003");
  addAssignment("K1", "0001", "A1", "P1", "Q1", "0001");  // quoted and ordered
  addAssignment("K1", "0002", "A2", "P1", "Q1", "0002");  // quoted, no order item
  addAssignment("K2", "0001", "A1", "P1");
  addAssignment("K3", "0001", "A1", "P1");
  addAssignment("K9", "0001", "A1", "P1");  // its requisition is gone
  addAssignment("K1", "0001", "A1", "P2");  // not quoted
  rt::ScriptDisplay s;
  s.window("Asignaciones por Proveedor")
      .expectRows("?Browse:1", {{"P1", "Ferreteria Uno", "NIT-P1"}, {"P2"}})
      .expectRows("?List:2",
                  {{"R-1", "0001", "A1", "Item A1", "CTZ-1", "0001", "OC-1", "0003", "S"},
                   {"R-1", "0002", "A2", "Item A2", "CTZ-1", "0002", "", "", "S"}})
      .pickRow("?Browse:1", 2)
      .expectRows("?List:2", {{"R-1", "0001", "A1", "Item A1", "", "", "", "", "S"}})
      // By name, and positioned by the name typed.
      .selectTab("?Tab:2")
      .expectRows("?Browse:1", {{"P2"}, {"P1"}})
      .type("?PRO:RAZONSOCIAL", "F")
      .expectSelected("?Browse:1", 2)
      .press("?Close");
  runProcedure(s, pavrq::SlcPROasg, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(SupplierQueries, WhoSuppliesAnArticleWithItsStockSuppliersAndContacts) {
  addArticle("A1", {.group = "G1"});
  addArticle("A2", {.group = "G9"});  // a group GSA does not define
  addArticle("A3", {.warehouse = "02", .group = "G1"});
  addStock("A1", 5, 12.5, 1000);
  addSupplierOfGroup("G1", "P1", 2);
  addSupplierOfGroup("G1", "P2", 1);
  addSupplierOfGroup("G1", "P3", 1, "C01", "02");
  addContact("P1", "C1", "Ana Ruiz");
  addContact("P1", "C2", "Luis Paz");
  rt::ScriptDisplay s;
  s.window("Quien Suministra Articulos")
      .expectRows(
          "?Browse:1",
          {{"A1", "Articulo A1", "5.00", "12.50", "G1", "Tornilleria", "12.50", "1,000.00", "01"},
           {"A2", "Articulo A2", "0.00", "0.00", "G9", "", "0.00", "0.00", "01"}})
      .expectRows("?List", {{"P1", "Ferreteria Uno", "555-0101", "Calle 1"},
                            {"P2", "Distribuidora Dos", "555-0202"}})
      .expectRows("?List:2", {{"Ana Ruiz", "300", "C1@example.com", "F"}, {"Luis Paz"}})
      .pickRow("?List", 2)
      .expectRowCount("?List:2", 0)
      .pickRow("?Browse:1", 2)
      .expectRowCount("?List", 0)
      .expectRowCount("?List:2", 0)
      .press("?Close");
  runProcedure(s, pavrq::SlcARTGSAP, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(SupplierQueries, RankingListsAGroupsSuppliersByIndexAndSelectLeavesTheGroup) {
  addGroup("G2", "Pinturas");
  addSupplier("P3", "Tres");
  addSupplierOfGroup("G1", "P1", 3);
  addSupplierOfGroup("G1", "P2", 1);
  addSupplierOfGroup("G1", "P3", 2);
  addSupplierOfGroup("G2", "P1", 1);
  rt::ScriptDisplay s;
  s.window("Ranking de Proveedores")
      .expectRows("?Browse:1", {{"G1", "Tornilleria", "E0"}, {"G2", "Pinturas"}})
      .expectRows("?List", {{"P2", "Distribuidora Dos", "1.00"},
                            {"P3", "Tres", "2.00"},
                            {"P1", "Ferreteria Uno", "3.00"}})
      // A header click replaces the ranking order by the column's.
      .headerClick("?List", 1)
      .expectRows("?List", {{"P1"}, {"P2"}, {"P3"}})
      .expectHeader("?List", 1, "Proveedor[+]")
      .pickRow("?Browse:1", 2)
      .expectRows("?List", {{"P1", "Ferreteria Uno", "1.00"}})
      .press("?Select:2");
  EXPECT_EQ(runProcedure(s, pavrq::SlcGSAGSAP, gxdata::kSelect), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(gxdata::GSA().UPG.clipped(), "G2");
}

// Alt+F12 on each query shows the rights window with the controls an administrator may
// restrict, in the order of the query's own window, which is not the order they are laid out.
TEST_F(SupplierQueries, TheRightsWindowListsEachQuerysControlsInTheWindowsOwnOrder) {
  allow("KEO045", keoserv::Rights{1, 1, 0, 0});
  const struct {
    void (*query)();
    const char* title;
    std::vector<std::vector<std::string>> controls;
  } cases[] = {
      {pavrq::SlcPROGSAP,
       "Grupos de Articulos que Suministra",
       {{"?CallLookup"}, {"?glo:IDTERCERO"}, {"?Select:2"}, {"?Close"}, {"?Help"}}},
      {pavrq::SlcPROasg,
       "Asignaciones por Proveedor",
       {{"?Select:2"}, {"?Help"}, {"?Close"}, {"?PRO:IDTERCERO"}, {"?PRO:RAZONSOCIAL"}}},
      {pavrq::SlcARTGSAP,
       "Quien Suministra Articulos",
       {{"?Select:2"}, {"?ART:ARTICULO"}, {"?Help"}, {"?Close"}, {"?ART:DESCRIPCION"}}},
      {pavrq::SlcGSAGSAP,
       "Ranking de Proveedores",
       {{"?Select:2"}, {"?GSA:UPG"}, {"?Help"}, {"?Close"}}},
      {pavrq::SlcART,
       "Consulta de Articulos",
       {{"?Select:2"},
        {"?ART:ARTICULO"},
        {"?ART:DESCRIPCION"},
        {"?ART:PRESENTACION"},
        {"?ART:DESCALTERNA"},
        {"?ART:IDALTERNA"},
        {"?Close"},
        {"?Help"}}},
      {pavrq::SlcARTqvia,
       "Articulos Cantidades - Via",
       {{"?Select:2"}, {"?Close"}, {"?Help"}, {"?ART:ARTICULO"}, {"?ART:DESCRIPCION"}}},
  };
  for (const auto& c : cases) {
    rt::ScriptDisplay s;
    pavrqtest::expectRestrictable(s, c.title, c.controls).closeWindow();
    runProcedure(s, c.query);
    EXPECT_TRUE(s.passed()) << c.title << "\n" << s.report();
  }
}

}  // namespace
}  // namespace querytest
