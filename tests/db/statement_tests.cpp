// Statements handed to a table with bound values: a value is never part of the text, a text is
// prepared once per connection, the cache stays within its bound, and a statement kept
// prepared follows the schema when a table is made again.
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "probe_table.h"
#include "support/test_database.h"

using namespace dbtest;
using db::Code;
using db::SqlValue;

namespace {

class StatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema({&probeDecl()}).ok());
  }
  void add(const char* code, const std::string& name, int num, double valor = 0) {
    t.clear();
    t.CODE = code;
    t.NAME = name;
    t.NUM = num;
    t.VALOR = valor;
    ASSERT_TRUE(t.insert().ok()) << t.lastStatus().text();
  }
  // The codes the statement reads, in its order.
  std::vector<std::string> codes(const std::string& statement, const std::vector<SqlValue>& values,
                                 Probe* reader = nullptr) {
    Probe& p = reader ? *reader : r;
    std::vector<std::string> out;
    const db::Status st = p.sql(statement, values);
    EXPECT_TRUE(st.ok()) << st.text();
    while (p.next().ok()) out.push_back(p.CODE.str());
    return out;
  }
  testsupport::TestDatabase tdb;
  Probe t, r, other;
};

SqlValue text(const std::string& v) {
  return SqlValue::ofText(v);
}

TEST_F(StatementTest, BoundValuesMeanWhatTheirLiteralsWouldAndNeverChangeTheStatement) {
  const std::string hostile[] = {"O'Brien", "'; DROP TABLE PROBE; --", "a\\'b", "$1",
                                 "x' OR '1'='1"};
  int n = 0;
  for (const std::string& h : hostile) {
    add(("H" + std::to_string(n)).c_str(), h, n);
    ++n;
  }
  add("T1", "trailing", 10, 2.5);
  add("T2", "other", 11, -1e10);
  struct Case {
    std::string where;
    std::vector<SqlValue> values;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"NAME = $1", {text("O'Brien")}, {"H0"}},
      {"NAME = $1", {text("'; DROP TABLE PROBE; --")}, {"H1"}},
      {"NAME = $1", {text("a\\'b")}, {"H2"}},
      {"NAME = $1", {text("$1")}, {"H3"}},
      {"NAME = $1", {text("x' OR '1'='1")}, {"H4"}},
      // Texts lose their trailing blanks and end at a zero byte, as their literals do.
      {"NAME = $1", {text("trailing   ")}, {"T1"}},
      {"NAME = $1", {text(std::string("other\0tail", 10))}, {"T2"}},
      // Numbers compare as numbers, whole or not, with whole and real columns.
      {"NUM >= $1 AND NUM < $2", {db::numberValue("10"), db::numberValue(" +11.5")}, {"T1", "T2"}},
      {"VALOR = $1", {db::numberValue("2.5")}, {"T1"}},
      {"VALOR < $1", {db::numberValue("-1e9")}, {"T2"}},
      // A value may be named twice, and in any order.
      {"NUM = $2 OR NAME = $1 OR NUM = $2", {text("other"), db::numberValue("10")}, {"T1", "T2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(codes("SELECT * FROM PROBE WHERE " + c.where + " ORDER BY CODE", c.values), c.want);
  }
  EXPECT_EQ(codes("SELECT * FROM PROBE ORDER BY CODE", {}).size(), 7u);  // nothing was dropped
  EXPECT_EQ(db::statementWithValues("NAME = $1 AND NUM > $2 AND X = '$1'",
                                    {text("O'Brien"), db::numberValue("3")}),
            "NAME = 'O''Brien' AND NUM > 3 AND X = '$1'");
}

TEST_F(StatementTest, EachTextIsPreparedOnceAndTwoReadersOfOneTextDoNotMeet) {
  for (int i = 0; i < 6; ++i) add(("C" + std::to_string(i)).c_str(), "N", i);
  const std::string byNum = "SELECT * FROM PROBE WHERE NUM >= $1 ORDER BY NUM";
  codes(byNum, {db::numberValue("0")});
  const db::StatementStats before = db::statementStatsOnThisThread();
  for (int i = 1; i < 5; ++i)
    EXPECT_EQ(codes(byNum, {db::numberValue(std::to_string(i))}).size(), 6u - i);
  const db::StatementStats after = db::statementStatsOnThisThread();
  EXPECT_EQ(after.prepared, before.prepared);
  EXPECT_EQ(after.reused, before.reused + 4);

  // Two tables read the same text at once, from different values.
  ASSERT_TRUE(r.sql(byNum, {db::numberValue("4")}).ok());
  ASSERT_TRUE(t.sql(byNum, {db::numberValue("1")}).ok());
  std::vector<std::string> got;
  while (r.next().ok()) {
    got.push_back(r.CODE.str());
    ASSERT_TRUE(t.next().ok());
    got.push_back(t.CODE.str());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"C4", "C1", "C5", "C2"}));
  t.endStatement();

  // A statement without values is kept by its text too (on PostgreSQL from its second run).
  const std::string literal = "SELECT * FROM PROBE WHERE NAME = 'N' ORDER BY CODE";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(codes(literal, {}).size(), 6u);
  const db::StatementStats literals = db::statementStatsOnThisThread();
  EXPECT_EQ(literals.prepared, after.prepared + 1);
}

TEST_F(StatementTest, TheCacheKeepsItsBoundAndTheLeastRecentlyUsedGoFirst) {
  add("A", "N", 1);
  const std::string kept = "SELECT * FROM PROBE WHERE NUM = $1";
  for (int i = 0; i < 600; ++i) {
    // Distinct texts, and one used all along that stays prepared.
    EXPECT_EQ(codes("SELECT * FROM PROBE WHERE NUM <> $1 AND " + std::to_string(i) + " = " +
                        std::to_string(i),
                    {db::numberValue("0")}),
              std::vector<std::string>{"A"});
    const uint64_t prepared = db::statementStatsOnThisThread().prepared;
    EXPECT_EQ(codes(kept, {db::numberValue("1")}), std::vector<std::string>{"A"});
    if (i > 0) {
      EXPECT_EQ(db::statementStatsOnThisThread().prepared, prepared) << i;
    }
  }
  EXPECT_LE(db::statementStatsOnThisThread().kept, 256u);
}

TEST_F(StatementTest, AKeptStatementFollowsATableMadeAgainAndRefusalsAreReported) {
  add("A", "N", 1);
  const std::string all = "SELECT * FROM PROBE WHERE NUM = $1";
  ASSERT_EQ(codes(all, {db::numberValue("1")}), std::vector<std::string>{"A"});
  // The table is made again with its columns in another order.
  ASSERT_TRUE(db::exec("DROP TABLE PROBE").ok());
  ASSERT_TRUE(db::exec("CREATE TABLE PROBE (NUM INTEGER, CODE VARCHAR(10))").ok());
  ASSERT_TRUE(db::exec("INSERT INTO PROBE VALUES (1, 'B')").ok());
  ASSERT_TRUE(r.sql(all, {db::numberValue("1")}).ok()) << r.lastStatus().text();
  ASSERT_TRUE(r.next().ok());
  EXPECT_EQ(r.CODE.str(), "1");  // the first result column now is NUM
  r.endStatement();

  EXPECT_EQ(r.sql("SELECT * FROM NOWHERE WHERE A = $1", {text("x")}).code(), Code::SqlError);
  EXPECT_FALSE(
      r.sql("SELECT * FROM PROBE WHERE NUM = $1 AND CODE = $2", {db::numberValue("1")}).ok());
  // A statement that writes takes its values too.
  ASSERT_TRUE(
      r.sql("UPDATE PROBE SET CODE = $1 WHERE NUM = $2", {text("it's"), db::numberValue("1")})
          .ok());
  EXPECT_EQ(codes("SELECT CODE FROM PROBE", {}), std::vector<std::string>{"it's"});
}

// A query without a page's LIMIT comes row by row on PostgreSQL: other statements may run
// between its rows, and a reader may stop early, in or out of a transaction.
TEST_F(StatementTest, AQueryReadRowByRowLeavesTheConnectionToOtherStatements) {
  {
    db::Transaction tx({&t});
    ASSERT_TRUE(tx.status().ok()) << tx.status().text();
    for (int i = 0; i < 3000; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "C%04d", i);
      add(code, "N", i);
    }
    ASSERT_TRUE(tx.commit().ok());
  }
  const std::string all = "SELECT * FROM PROBE WHERE NUM >= $1 ORDER BY NUM";
  ASSERT_TRUE(r.sql(all, {db::numberValue("0")}).ok());
  int read = 0;
  bool inOrder = true;
  while (r.next().ok()) {
    inOrder = inOrder && r.NUM == read;
    if (read % 500 == 7) {
      // A read by key and a statement of another table between two rows.
      t.clear();
      t.CODE = "C0042";
      ASSERT_TRUE(t.get(t.PRBLLAVE).ok()) << t.lastStatus().text();
      EXPECT_EQ(t.NUM, 42);
      EXPECT_EQ(codes("SELECT * FROM PROBE WHERE NUM = $1", {db::numberValue("9")}, &other),
                std::vector<std::string>{"C0009"});
    }
    ++read;
  }
  EXPECT_EQ(read, 3000);
  EXPECT_TRUE(inOrder);

  // Stopping early, outside and inside a transaction: the connection serves the next statement.
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction);
    std::unique_ptr<db::Transaction> tx;
    if (inTransaction)
      tx = std::make_unique<db::Transaction>(std::initializer_list<const db::Table*>{&t});
    ASSERT_TRUE(r.sql("SELECT * FROM PROBE ORDER BY CODE").ok());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.next().ok());
    r.endStatement();
    EXPECT_EQ(codes("SELECT * FROM PROBE WHERE NUM = $1", {db::numberValue("2999")}),
              std::vector<std::string>{"C2999"});
    if (tx) {
      t.clear();
      t.CODE = "NEW";
      ASSERT_TRUE(t.insert().ok()) << t.lastStatus().text();
      ASSERT_TRUE(tx->commit().ok());
    }
  }
  EXPECT_EQ(codes("SELECT * FROM PROBE WHERE CODE = $1", {text("NEW")}),
            std::vector<std::string>{"NEW"});
}

}  // namespace
