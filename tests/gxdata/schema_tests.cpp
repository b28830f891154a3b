// The whole schema on the test backend, and the key choices that decide what the database
// accepts: every table takes, finds and removes a row, and the unique keys refuse duplicates
// only where a duplicate is a mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/schema.h"
#include "gxdata/tables.h"
#include "support/test_database.h"

namespace {

using db::Code;

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    const db::Status st = db::createSchema(gxdata::allTables());
    ASSERT_TRUE(st.ok()) << st.text();
  }
  testsupport::TestDatabase tdb;
};

TEST_F(SchemaTest, CreatingItAgainIsHarmless) {
  const db::Status st = db::createSchema(gxdata::allTables());
  EXPECT_TRUE(st.ok()) << st.text();
}

TEST_F(SchemaTest, EveryTableStoresFindsAndRemovesARow) {
  for (db::Table* t : gxdata::tablesOfThisThread()) {
    SCOPED_TRACE(t->decl().name());
    const db::Key& primary = *t->decl().primary();
    t->clear();
    // A blank row but for the last column, which tells it from a cleared buffer.
    const int last = static_cast<int>(t->decl().columns().size()) - 1;
    t->setFieldText(last, "7");
    ASSERT_TRUE(t->insert().ok()) << t->lastStatus().text();
    std::vector<std::string> keyValues;
    for (const db::KeyPart& part : primary.parts) keyValues.push_back(t->fieldText(part.column));
    t->clear();
    for (size_t i = 0; i < keyValues.size(); ++i)
      t->setFieldText(primary.parts[i].column, keyValues[i]);
    ASSERT_TRUE(t->get(primary).ok()) << t->lastStatus().text();
    EXPECT_EQ(t->fieldText(last), "7");
    ASSERT_TRUE(t->set(primary).ok());
    EXPECT_TRUE(t->next().ok()) << t->lastStatus().text();
    EXPECT_EQ(t->next().code(), Code::EndOfData);
    ASSERT_TRUE(t->remove().ok()) << t->lastStatus().text();
    EXPECT_EQ(t->get(primary).code(), Code::NotFound);
  }
}

TEST_F(SchemaTest, RequisitionAndItemRoundTrip) {
  auto& RQU = gxdata::RQU();
  RQU.clear();
  RQU.CNSRQU = "C1S1011202601151234561";
  RQU.COMPANIA = "C1";
  RQU.BODEGA = "01";
  RQU.NRO_RQU = "RQU-0001";
  RQU.TIPO_REQ = "S";
  RQU.F_SOLICITUD = rt::dateOf(2026, 1, 15);
  RQU.USUARIO = "E100";
  RQU.NRO_COTIZ = 3;
  RQU.ESTADO = "1";
  RQU.OBSERVACIONES = "Línea uno\nLínea dos";
  ASSERT_TRUE(RQU.insert().ok()) << RQU.lastStatus().text();

  auto& RQUI = gxdata::RQUI();
  RQUI.clear();
  RQUI.CNSRQU = RQU.CNSRQU;
  RQUI.ITEM_RQU = "0001";
  RQUI.ARTICULO = "ART-7";
  RQUI.Q_SOLICITADA = 12.5;
  RQUI.CCOSTO = "CC9";
  RQUI.PRODUCTO = "PR1";
  RQUI.IDTERCERO = "T55";
  ASSERT_TRUE(RQUI.insert().ok()) << RQUI.lastStatus().text();

  RQU.clear();
  RQU.CNSRQU = "C1S1011202601151234561";
  ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
  EXPECT_EQ(RQU.NRO_RQU, "RQU-0001");
  EXPECT_EQ(RQU.F_SOLICITUD, rt::dateOf(2026, 1, 15));
  EXPECT_EQ(RQU.NRO_COTIZ, 3);
  EXPECT_EQ(RQU.OBSERVACIONES, "Línea uno\nLínea dos");

  RQUI.clear();
  RQUI.CNSRQU = RQU.CNSRQU;
  RQUI.ITEM_RQU = "0001";
  ASSERT_TRUE(RQUI.get(RQUI.RQUILLAVE).ok());
  EXPECT_EQ(RQUI.ARTICULO, "ART-7");
  EXPECT_EQ(RQUI.Q_SOLICITADA, 12.5);
  EXPECT_EQ(RQUI.CCOSTO, "CC9");
  EXPECT_EQ(RQUI.PRODUCTO, "PR1");
  EXPECT_EQ(RQUI.IDTERCERO, "T55");
}

TEST_F(SchemaTest, UniqueKeysRefuseOnlyRealDuplicates) {
  auto& RQU = gxdata::RQU();
  // Two unsaved requisitions share the blank number; their internal keys cannot be shared.
  for (const char* key : {"K1", "K2"}) {
    RQU.clear();
    RQU.CNSRQU = key;
    RQU.COMPANIA = "C1";
    RQU.BODEGA = "01";
    EXPECT_TRUE(RQU.insert().ok()) << RQU.lastStatus().text();
  }
  EXPECT_EQ(RQU.insert().code(), Code::DuplicateKey);

  // An item number already taken is refused, not stored twice.
  auto& RQUI = gxdata::RQUI();
  RQUI.clear();
  RQUI.CNSRQU = "K1";
  RQUI.ITEM_RQU = "0001";
  ASSERT_TRUE(RQUI.insert().ok());
  RQUI.ARTICULO = "OTHER";
  EXPECT_EQ(RQUI.insert().code(), Code::DuplicateKey);

  // One assignment per item and supplier; another supplier is a new assignment.
  auto& RQUZ = gxdata::RQUZ();
  RQUZ.clear();
  RQUZ.CNSRQU = "K1";
  RQUZ.ITEM_RQU = "0001";
  RQUZ.ARTICULO = "A";
  RQUZ.IDTERCERO = "P1";
  ASSERT_TRUE(RQUZ.insert().ok());
  RQUZ.VIA = "AER";
  EXPECT_EQ(RQUZ.insert().code(), Code::DuplicateKey);
  RQUZ.IDTERCERO = "P2";
  EXPECT_TRUE(RQUZ.insert().ok());
}

TEST_F(SchemaTest, RankingOrderListsTheLowestIndexFirst) {
  auto& GSAP = gxdata::GSAP();
  const struct {
    const char* supplier;
    double index;
  } rows[] = {{"P1", 3}, {"P2", 1}, {"P3", 2}};
  for (const auto& r : rows) {
    GSAP.clear();
    GSAP.COMPANIA = "C1";
    GSAP.BODEGA = "01";
    GSAP.UPG = "G1";
    GSAP.IDTERCERO = r.supplier;
    GSAP.INDICE = r.index;
    ASSERT_TRUE(GSAP.insert().ok()) << GSAP.lastStatus().text();
  }
  GSAP.clear();
  GSAP.COMPANIA = "C1";
  GSAP.BODEGA = "01";
  GSAP.UPG = "G1";
  ASSERT_TRUE(GSAP.set(GSAP.GSAPLLAVE2, 3).ok());
  std::string order;
  while (GSAP.next().ok()) order += GSAP.IDTERCERO.str() + " ";
  EXPECT_EQ(order, "P2 P3 P1 ");
}

}  // namespace

namespace {

// A database made by an older build: its assignment table lacks the columns declared since.
TEST(SchemaUpgrade, ATableOfAnOlderBuildGetsTheNewColumnsAndKeepsItsRows) {
  testsupport::TestDatabase tdb;
  ASSERT_TRUE(tdb.ok()) << tdb.error();
  ASSERT_TRUE(db::exec("CREATE TABLE RQUZ (CNSRQU VARCHAR(40) NOT NULL DEFAULT '', ITEM_RQU "
                       "VARCHAR(4) NOT NULL DEFAULT '', ARTICULO VARCHAR(16) NOT NULL DEFAULT '', "
                       "IDTERCERO VARCHAR(20) NOT NULL DEFAULT '')")
                  .ok());
  ASSERT_TRUE(db::exec("INSERT INTO RQUZ (CNSRQU, ITEM_RQU, ARTICULO, IDTERCERO) VALUES ('K1', "
                       "'0001', 'A', 'P1')")
                  .ok());
  const db::Status st = db::createSchema(gxdata::allTables());
  ASSERT_TRUE(st.ok()) << st.text();

  auto& RQUZ = gxdata::RQUZ();
  RQUZ.clear();
  RQUZ.CNSRQU = "K1";
  RQUZ.ITEM_RQU = "0001";
  RQUZ.ARTICULO = "A";
  RQUZ.IDTERCERO = "P1";
  ASSERT_TRUE(RQUZ.get(RQUZ.RQUZLLAVE).ok()) << RQUZ.lastStatus().text();
  EXPECT_TRUE(RQUZ.CNSCTZ.blank());
  EXPECT_EQ(RQUZ.Q_ASIGNADA, 0);
  // The new columns take values, and the keys' indexes are there.
  RQUZ.CNSCTZ = "Q1";
  ASSERT_TRUE(RQUZ.update().ok()) << RQUZ.lastStatus().text();
  EXPECT_EQ(RQUZ.insert().code(), Code::DuplicateKey);
  EXPECT_TRUE(db::createSchema(gxdata::allTables()).ok());
}

}  // namespace
