// The article queries: the warehouse's articles in five orders with the type in words and the
// highlighted article's stock (SlcART), and articles with the items that ask for them and
// their assignments (SlcARTqvia); and what opening and moving them reads over many articles.
#include <gtest/gtest.h>

#include <string>

#include "catalog_fixture.h"
#include "db/database.h"
#include "gxdata/request.h"

namespace querytest {
namespace {

using ArticleQueries = CatalogQueryTest;

TEST_F(ArticleQueries, TypeWordsAndTheStockOfTheHighlightedArticleMoveWithTheList) {
  addArticle("A1", {.type = "U", .description = "Perno"});
  addArticle("A2", {.type = "C", .description = "Kit"});
  addArticle("A3", {.type = "u", .description = "Arandela"});
  addArticle("A4", {.type = "", .description = "Tuerca"});
  addArticle("A5", {.warehouse = "02"});
  addStock("A1", 0, 7, 0);
  addStock("A2", 0, 4.25, 0);
  addStock("A3", 0, 99, 0, "02");  // an earlier month's balance stands until one moves
  rt::ScriptDisplay s;
  s.window("Consulta de Articulos")
      .expectRows("?Browse:1", {{"A1", "Perno", "", "U", "Unico"},
                                {"A2", "Kit", "", "C", "Compuesto"},
                                {"A3", "Arandela", "", "u", "Indefinido"},
                                {"A4", "Tuerca", "", "", "Indefinido"}})
      .expectValue("?LOC:EXIST", "7.00")
      .pickRow("?Browse:1", 2)
      .expectValue("?LOC:EXIST", "4.25")
      .pickRow("?Browse:1", 4)
      .expectValue("?LOC:EXIST", "0.00")
      // By description, positioned by what is typed; the stock follows the new highlight.
      .selectTab("?Tab:2")
      .expectRows("?Browse:1", {{"A3"}, {"A2"}, {"A1"}, {"A4"}})
      .type("?ART:DESCRIPCION", "Ki")
      .expectSelected("?Browse:1", 2)
      .expectValue("?LOC:EXIST", "4.25")
      // A header sort keeps the tab's locator.
      .headerClick("?Browse:1", 1)
      .expectHeader("?Browse:1", 1, "Articulo[+]")
      .expectRows("?Browse:1", {{"A1"}, {"A2"}, {"A3"}, {"A4"}})
      .type("?ART:DESCRIPCION", "Tu")
      .expectSelected("?Browse:1", 4)
      .press("?Close");
  runProcedure(s, pavrq::SlcART, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(ArticleQueries, QuantitiesOnTheWayShowItemsOfAnyWarehouseAndTheirAssignments) {
  addArticle("A1");
  addArticle("A2");
  addStock("A1", 0, 3, 0);
  addSupplier("P1", "Ferreteria Uno");
  addRequisition("K1", "R-1");
  addRequisition("K2", "R-2", "C02", "05");  // another company's requisition is listed too
  addItem("K1", "0001", "A1", 10);
  addItem("K2", "0003", "A1", 2.5);
  addItem("K1", "0002", "A2", 1);
  addQuotation("Q1", "CTZ-1");
  addOrder("O1", "OC-1", "Q1", "0001");
  addAssignment("K1", "0001", "A1", "P1", "Q1", "0001");
  addAssignment("K1", "0001", "A1", "P2");  // a supplier PRO does not hold, not quoted
  rt::ScriptDisplay s;
  s.window("Articulos Cantidades - Via")
      .expectRows("?Browse:1", {{"A1", "Articulo A1", "Acme", "0.00", "3.00", "01"},
                                {"A2", "Articulo A2", "Acme", "0.00", "0.00"}})
      .expectRows("?List", {{"R-1", "0001", "10.00"}, {"R-2", "0003", "2.50"}})
      .expectRows("?List:2",
                  {{"P1", "CTZ-1", "0001", "OC-1", "0001", "S"}, {"P2", "", "", "", "", "S"}})
      .expectValue("?PRO:RAZONSOCIAL", "Ferreteria Uno")
      .pickRow("?List:2", 2)
      .expectValue("?PRO:RAZONSOCIAL", "")
      .pickRow("?List", 2)
      .expectRowCount("?List:2", 0)
      .pickRow("?Browse:1", 2)
      .expectRows("?List", {{"R-1", "0002", "1.00"}})
      .expectRowCount("?List:2", 0)
      .press("?Select:2");
  EXPECT_EQ(runProcedure(s, pavrq::SlcARTqvia, gxdata::kSelect), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(gxdata::ART().ARTICULO.clipped(), "A2");
}

// 100,000 articles of the warehouse in 50 groups, and one supplier of two groups.
class ArticleQueriesBig : public CatalogQueryTest {
 protected:
  static constexpr int kArticles = 100000;
  void SetUp() override {
    CatalogQueryTest::SetUp();
    if (HasFatalFailure()) return;
    const bool sqlite = db::backend() == db::Backend::Sqlite;
    const std::string code = sqlite ? "printf('A%06d', n)" : "'A' || lpad(n::text, 6, '0')";
    const std::string group =
        sqlite ? "printf('G%02d', n % 50)" : "'G' || lpad((n % 50)::text, 2, '0')";
    ok(db::exec("WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n < " +
                std::to_string(kArticles - 1) +
                ") INSERT INTO ART (CNSART, COMPANIA, BODEGA, ARTICULO, DESCRIPCION, UPG, TIPO) "
                "SELECT n + 1000, 'C01', '01', " +
                code + ", " + code + ", " + group + ", 'U' FROM seq"));
    addSupplier("P1", "Ferreteria Uno");
    addSupplierOfGroup("G07", "P1", 1);
    addSupplierOfGroup("g49", "P1", 1);
  }
};

TEST_F(ArticleQueriesBig, ListsReadAboutAPageWhateverTheTableHolds) {
  constexpr uint64_t kPage = 20, kSlack = 5;
  uint64_t at = 0, open = 0, move = 0, groups = 0, other = 0;
  {
    rt::ScriptDisplay s;
    s.window("Consulta de Articulos")
        .expect(rowsReadSince(at, open))
        .expectRowCount("?Browse:1", kPage)
        .expect(mark(at))
        .focus("?Browse:1")
        .alertKey(34)  // PageDown
        .expect(rowsReadSince(at, move))
        .press("?Close");
    at = db::rowsReadOnThisThread();
    runProcedure(s, pavrq::SlcART, gxdata::kNoRequest);
    EXPECT_TRUE(s.passed()) << s.report();
    // A page and the stock of the highlighted article (its balance rows: none here).
    EXPECT_LE(open, kPage + kSlack);
    EXPECT_LE(move, kPage + kSlack);
  }
  {
    // The articles of a group: a page of the matching ones, not the 98% that do not match.
    rt::ScriptDisplay s;
    s.window("Grupos de Articulos que Suministra")
        .expect(mark(at))
        .type("?glo:IDTERCERO", "P1")
        .expect(rowsReadSince(at, groups))
        .expectRowCount("?List", kPage)
        .expect(mark(at))
        .pickRow("?Browse:1", 2)
        .expect(rowsReadSince(at, other))
        .expect([](rt::Window& w) -> std::string {
          const auto& rows = w.at(w.idOf("?List")).list.rows;
          return !rows.empty() && rows[0].cells[0] == "A000049" ? "" : "not the group's articles";
        })
        .press("?Close");
    runProcedure(s, pavrq::SlcPROGSAP, gxdata::kNoRequest);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_LE(groups, kPage + 2 + 1 + kSlack);  // the supplier, its two groups, a page
    EXPECT_LE(other, kPage + kSlack);
  }
}

}  // namespace
}  // namespace querytest
