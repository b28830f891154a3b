// The article lookup over 1,000,000 articles of one warehouse: opening it, changing to the
// description order and locating a description typed in another case costs a page each, and
// the database reads the page through the index over the folded text instead of sorting.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "db/database.h"
#include "db/decl.h"
#include "db/literal.h"
#include "db/schema.h"
#include "db/table.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "runtime/fold.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"
#include "siblings/lookup.h"
#include "siblings/toblin.h"
#include "support/test_database.h"

namespace {

namespace use = siblings::lookup_use;

// One line of a query plan: SQLite's EXPLAIN QUERY PLAN gives four columns, the last the
// text; PostgreSQL's EXPLAIN one text column.
struct PlanRecord {
  double ID = 0, PARENT = 0, NOTUSED = 0;
  rt::Text<1000> DETAIL;
};
// EXPLAIN on PostgreSQL returns one text column, so one field is enough. The fold test reads its
// single-column SELECT through the same record.
struct PgPlanRecord {
  rt::Text<1000> DETAIL;
};

// Built on first use and kept until the program ends, so the tables opened on it can hold on to it
// across tests.
const std::unique_ptr<db::TableDecl>& planDecl() {
  static auto d =
      db::Decl<PgPlanRecord>("PLAN", "PLN").text(&PgPlanRecord::DETAIL, "DETAIL").build();
  return d;
}

// Runs the statement under the backend's EXPLAIN and joins the plan lines with newlines. A refused
// statement comes back as "refused: ..." rather than as an empty string, so the caller's failure
// message shows why there was no plan.
std::string planOf(const std::string& statement) {
  std::string plan;
  if (db::backend() == db::Backend::Sqlite) {
    static auto d = db::Decl<PlanRecord>("PLAN", "PLN")
                        .real(&PlanRecord::ID, "ID")
                        .real(&PlanRecord::PARENT, "PARENT")
                        .real(&PlanRecord::NOTUSED, "NOTUSED")
                        .text(&PlanRecord::DETAIL, "DETAIL")
                        .build();
    db::TableOf<PlanRecord> t(*d);
    if (!t.sql("EXPLAIN QUERY PLAN " + statement).ok()) return "refused: " + t.lastStatus().text();
    while (t.next().ok()) plan += t.DETAIL.str() + "\n";
  } else {
    db::TableOf<PgPlanRecord> t(*planDecl());
    if (!t.sql("EXPLAIN " + statement).ok()) return "refused: " + t.lastStatus().text();
    while (t.next().ok()) plan += t.DETAIL.str() + "\n";
  }
  return plan;
}

// Inserts n = 0 to 999999 in one statement. n = 2005 gives code A0002005 and, as 2005 % 3 is 1 and
// 2005 % 1000 is 5, "GUANTES 5". The 3,000 combinations of word and number each repeat about 333
// times, so a located description has many equal neighbours.
db::Status loadMillionArticles() {
  const bool sqlite = db::backend() == db::Backend::Sqlite;
  const std::string code = sqlite ? "printf('A%07d', n)" : "'A' || lpad(n::text, 7, '0')";
  // The recursion adds n + 1 while n < 999999, so the last row is 999999, as with generate_series.
  // Both sources are named seq(n), which lets the SELECT below serve both backends.
  const std::string numbers = sqlite ? "WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 "
                                       "FROM seq WHERE n < 999999) "
                                     : "";
  const std::string from = sqlite ? "seq" : "generate_series(0, 999999) AS seq(n)";
  db::Status st = db::createSchema(gxdata::allTables());
  if (st.ok())
    st = db::exec("INSERT INTO ART (CNSART, COMPANIA, BODEGA, ARTICULO, DESCRIPCION) " + numbers +
                  "SELECT n, 'C1', '01', " + code +
                  ", CASE n % 3 WHEN 0 THEN 'Tóner ' WHEN 1 THEN 'GUANTES ' ELSE 'tuerca ' END || "
                  "(n % 1000) FROM " +
                  from);
  // Gathers statistics after the load, so that the planner chooses its plan knowing the table is
  // large.
  if (st.ok()) st = db::exec("ANALYZE");
  return st;
}

// The database folds as the runtime does, letter for letter, and "ñ" sorts between "n" and "o".
TEST(FoldedIndex, TheDatabaseFoldsAsTheRuntime) {
  testsupport::TestDatabase tdb;
  ASSERT_TRUE(tdb.ok()) << tdb.error();
  ASSERT_TRUE(db::createSchema(gxdata::allTables()).ok());
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"Tóner NEGRO", "toner negro"}, {"ÑANDÚ", "n~andu"},
      {"Canción", "cancion"},         {"EL-0003", "el-0003"},
      {"Über façade", "uber facade"}, {"ÁÉÍÓÚ àèìòù", "aeiou aeiou"},
      {"ß ø 1/2", "ß ø 1/2"},  // other letters stay as they are
  };
  // Each text is folded twice, by the runtime and by the database's pavrq_fold, and both must
  // equal the same literal. If they differed, a locator folded on one side would miss rows indexed
  // by the other.
  for (const auto& c : cases) {
    EXPECT_EQ(rt::fold(c.text), c.folded) << c.text;
    db::TableOf<PgPlanRecord> t(*planDecl());
    ASSERT_TRUE(t.sql("SELECT pavrq_fold(" + db::sqlLiteral(c.text) + ")").ok()) << c.text;
    ASSERT_TRUE(t.next().ok()) << c.text;
    EXPECT_EQ(t.DETAIL.str(), c.folded) << c.text;
  }
  // "ñ" folds to "n~", and "~" lies above the ASCII letters: "nube" < "n~andu" because "u" < "~",
  // while "n~andu" < "oso" because "n" < "o".
  EXPECT_LT(rt::fold("nube"), rt::fold("ñandú"));
  EXPECT_LT(rt::fold("Ñandú"), rt::fold("oso"));
  EXPECT_LT(rt::fold("Tóner"), rt::fold("Tuerca"));
}

TEST(FoldedIndex, TheArticleLookupReadsAPageThroughTheFoldedIndexOnAMillionRows) {
  testsupport::TestDatabase tdb;
  ASSERT_TRUE(tdb.ok()) << tdb.error();
  const db::Status loaded = loadMillionArticles();
  ASSERT_TRUE(loaded.ok()) << loaded.text();
  GLO::CIAUSR = "C1";
  GLO::BODEGA = "01";
  // A lookup opens at the code left in the buffer, so an empty one makes this start at the first
  // page.
  gxdata::ART().clear();

  const std::string locator(use::kLocator);
  rt::ScriptDisplay s;
  s.window("Artículos")
      .selectTab(std::string(use::kByDescription))
      .type(locator, "guantes 5")
      .expect([](rt::Window& w) -> std::string {
        const rt::ListRow* row = w.find(std::string(use::kList))->list.selectedRow();
        if (!row) return "no row is highlighted";
        return row->cells.at(1) == "GUANTES 5" ? "" : "the highlighted row is " + row->cells.at(1);
      })
      .press(std::string(use::kSelect));
  gxdata::GLOBALREQUEST = gxdata::kSelect;
  // Taken after the load and subtracted below, so the bound covers the rows read by the lookup
  // alone.
  const uint64_t before = db::rowsReadOnThisThread();
  {
    rt::ScopedDisplay shown(s);
    toblin::SLCART();
  }
  const uint64_t read = db::rowsReadOnThisThread() - before;
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(gxdata::GLOBALRESPONSE, gxdata::kCompleted);
  // The first page, the page of the description order, the located page: a page each.
  EXPECT_LE(read, 4u * siblings::kLookupPageSize);

  const std::string statement = siblings::lastLookupStatement();
  ASSERT_FALSE(statement.empty());
  const std::string plan = planOf(statement);
  ASSERT_FALSE(plan.empty()) << statement;
  if (db::backend() == db::Backend::Sqlite) {
    // SQLite reports a sort as "USE TEMP B-TREE FOR ORDER BY". An index search alone is not
    // enough: it could still be followed by a sort of every row found, hence the second check.
    EXPECT_NE(plan.find("USING INDEX"), std::string::npos) << statement << "\n" << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << statement << "\n" << plan;
  } else {
    // "Index" also matches a bitmap index scan, which returns rows unordered and would need a
    // sort, so the check for "Sort" rules that out here.
    EXPECT_NE(plan.find("Index"), std::string::npos) << statement << "\n" << plan;
    EXPECT_EQ(plan.find("Sort"), std::string::npos) << statement << "\n" << plan;
    EXPECT_EQ(plan.find("Seq Scan"), std::string::npos) << statement << "\n" << plan;
  }
}

}  // namespace
