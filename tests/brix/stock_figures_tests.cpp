// The figures of many articles at once are those VEREXIST and VERORDENADA give one by one.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "brix/brix.h"
#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "support/test_database.h"

using namespace gxdata;

namespace {

class StockFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema(allTables()).ok());
    GLO::CIAUSR = "C01";
  }
  static void balance(const char* company, const char* warehouse, const char* article,
                      const char* year, const char* month, const char* place, double stock) {
    auto& s = SAI();
    s.clear();
    s.COMPANIA = company;
    s.BODEGA = warehouse;
    s.ARTICULO = article;
    s.ANO = year;
    s.MES = month;
    s.UBICACION = place;
    s.EXIST = stock;
    ASSERT_TRUE(s.insert().ok()) << s.lastStatus().text();
  }
  static void order(const char* key, const char* warehouse, const char* state, const char* article,
                    double ordered, double received) {
    auto& o = OCP();
    o.clear();
    o.CNSOCP = key;
    o.COMPANIA = "C01";
    o.BODEGA = warehouse;
    o.ESTADO = state;
    ASSERT_TRUE(o.insert().ok());
    auto& i = OCPI();
    i.clear();
    i.CNSOCP = key;
    i.ITEM_OC = "0001";
    i.ARTICULO = article;
    i.Q_ORDENADA = ordered;
    i.Q_RECIBIDA = received;
    ASSERT_TRUE(i.insert().ok());
  }
  static void requisition(const char* key, const char* company, const char* state,
                          const char* article, double asked, double ordered) {
    auto& r = RQU();
    r.clear();
    r.CNSRQU = key;
    r.COMPANIA = company;
    r.BODEGA = "01";
    r.ESTADO = state;
    ASSERT_TRUE(r.insert().ok());
    auto& i = RQUI();
    i.clear();
    i.CNSRQU = key;
    i.ITEM_RQU = "0001";
    i.ARTICULO = article;
    i.Q_SOLICITADA = asked;
    i.Q_ORDENADA = ordered;
    ASSERT_TRUE(i.insert().ok());
  }
  testsupport::TestDatabase tdb;
};

TEST_F(StockFiguresTest, ManyArticlesAtOnceGiveTheFiguresOfOneAtATime) {
  // A: two places in March, one in February, and a balance of a later month.
  balance("C01", "01", "A", "2026", "02", "", 7);
  balance("C01", "01", "A", "2026", "03", "", 10);
  balance("C01", "01", "A", "2026", "03", "EST-1", 2.5);
  balance("C01", "01", "A", "2026", "04", "", 99);
  // B: nothing this year; December's stock still counts. Other warehouses and companies do not.
  balance("C01", "01", "B", "2025", "12", "", 4);
  balance("C01", "02", "B", "2026", "03", "", 50);
  balance("C02", "01", "B", "2026", "03", "", 60);
  // C: orders still open, received, annulled, of another warehouse.
  order("O1", "01", "1", "C", 10, 4);
  order("O2", "01", "1", "C", 5, 5);
  order("O3", "01", "X", "C", 30, 0);
  order("O4", "02", "1", "C", 8, 0);
  order("O5", "01", "2", "A", 3, 1);
  // D: requisitions open, partly ordered, annulled, fully ordered, of another company.
  requisition("R1", "C01", "1", "D", 8, 0);
  requisition("R2", "C01", "2", "D", 5, 2);
  requisition("R3", "C01", "X", "D", 100, 0);
  requisition("R4", "C01", "1", "D", 4, 4);
  requisition("R5", "C02", "1", "D", 9, 0);
  requisition("R6", "C01", "1", "A", 1.25, 0);

  const std::vector<std::string> articles{"A", "B", "C", "D", "E"};
  std::unordered_map<std::string, brixal::StockFigures> figures;
  ASSERT_TRUE(brixal::stockFigures("01", articles, "2026", "03", figures).ok());
  PCTO_Group none;
  for (const std::string& a : articles) {
    SCOPED_TRACE(a);
    const brixal::StockFigures& f = figures.at(a);
    EXPECT_DOUBLE_EQ(f.onHand, brixal::VEREXIST("01", a, "2026", "03", none));
    EXPECT_DOUBLE_EQ(f.onOrder, brixal::VERORDENADA("01", a, none));
    EXPECT_DOUBLE_EQ(f.onRequisitions, brixal::VERORDENADA("01", a, none, "R"));
  }
  // And the figures themselves, so that both cannot be wrong together.
  EXPECT_DOUBLE_EQ(figures.at("A").onHand, 12.5);
  EXPECT_DOUBLE_EQ(figures.at("B").onHand, 4);
  EXPECT_DOUBLE_EQ(figures.at("C").onOrder, 6);
  EXPECT_DOUBLE_EQ(figures.at("A").onOrder, 2);
  EXPECT_DOUBLE_EQ(figures.at("D").onRequisitions, 11);
  EXPECT_DOUBLE_EQ(figures.at("A").onRequisitions, 1.25);
  EXPECT_DOUBLE_EQ(figures.at("E").onHand + figures.at("E").onOrder, 0);

  // A second call of the same size runs the statements kept from the first with its own codes.
  ASSERT_TRUE(brixal::stockFigures("01", {"D", "B"}, "2026", "03", figures).ok());
  EXPECT_EQ(figures.size(), 2u);
  EXPECT_DOUBLE_EQ(figures.at("D").onRequisitions, 11);
  EXPECT_DOUBLE_EQ(figures.at("B").onHand, 4);
  EXPECT_DOUBLE_EQ(figures.at("B").onRequisitions, 0);
}

}  // namespace
