// What db init does to a table an older build made: a text column declared wider since is
// widened and keeps its rows; one declared narrower is left as wide as it is.
#include <gtest/gtest.h>

#include <string>

#include "db/database.h"
#include "db/decl.h"
#include "db/row_scan.h"
#include "db/schema.h"
#include "db/table.h"
#include "support/test_database.h"

namespace {

template <size_t N>
struct GrownRecord {
  rt::Text<6> CODE;
  rt::Text<N> NAME;
};

template <size_t N>
const db::TableDecl& grownDecl() {
  static auto d = db::Decl<GrownRecord<N>>("GROWN", "GRW")
                      .text(&GrownRecord<N>::CODE, "CODE")
                      .text(&GrownRecord<N>::NAME, "NAME")
                      .key("GRWLLAVE", {"CODE"}, db::kUnique)
                      .build();
  return *d;
}

// The width the database holds NAME to (PostgreSQL), 0 where it holds none (SQLite).
int nameWidth() {
  int width = 0;
  if (db::backend() != db::Backend::Postgres) return width;
  EXPECT_TRUE(db::scanRows("SELECT character_maximum_length FROM information_schema.columns "
                           "WHERE table_schema = current_schema() AND table_name = 'grown' "
                           "AND column_name = 'name'",
                           {},
                           [&](const db::ScanValue* v, int) {
                             width = static_cast<int>(v[0].number);
                             return false;
                           })
                  .ok());
  return width;
}

TEST(SchemaTest, ATextColumnDeclaredWiderSinceIsWidenedAndNeverNarrowed) {
  testsupport::TestDatabase tdb;
  ASSERT_TRUE(tdb.ok()) << tdb.error();
  ASSERT_TRUE(db::exec("DROP TABLE IF EXISTS GROWN").ok());
  ASSERT_TRUE(db::createSchema({&grownDecl<8>()}).ok());
  db::TableOf<GrownRecord<8>> older(grownDecl<8>());
  older.CODE = "A1";
  older.NAME = "Guantes";
  ASSERT_TRUE(older.insert().ok());

  ASSERT_TRUE(db::createSchema({&grownDecl<30>()}).ok());
  db::TableOf<GrownRecord<30>> now(grownDecl<30>());
  now.CODE = "A2";
  now.NAME = "Guantes de nitrilo talla M";
  ASSERT_TRUE(now.insert().ok());
  now.clear();
  now.CODE = "A2";
  ASSERT_TRUE(now.get(*now.decl().key("GRWLLAVE")).ok());
  EXPECT_EQ(now.NAME.str(), "Guantes de nitrilo talla M");
  now.CODE = "A1";
  ASSERT_TRUE(now.get(*now.decl().key("GRWLLAVE")).ok());
  EXPECT_EQ(now.NAME.str(), "Guantes");
  EXPECT_EQ(nameWidth(), db::backend() == db::Backend::Postgres ? 30 : 0);

  ASSERT_TRUE(db::createSchema({&grownDecl<8>()}).ok());
  EXPECT_EQ(nameWidth(), db::backend() == db::Backend::Postgres ? 30 : 0);
  ASSERT_TRUE(db::exec("DROP TABLE GROWN").ok());
}

}  // namespace
