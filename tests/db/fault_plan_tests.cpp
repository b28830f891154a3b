// The fault plan: the chosen statement fails with the chosen code, nothing of it reaches the
// database, the statements around it run as usual, and a dropped connection comes back.
#include <gtest/gtest.h>

#include <thread>

#include "db/database.h"
#include "db/fault_plan.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "probe_table.h"
#include "support/test_database.h"

using namespace dbtest;
using db::Code;
using db::FaultOp;

namespace {

// Gives each test a fresh database holding the PROBE table. The tests create a plan, send
// statements through a Probe and compare the status codes with the rows that are really there. A
// plan works for as long as it is in scope, so where it is declared decides which statements it
// sees.
class FaultPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema({&probeDecl()}).ok());
  }
  // Clears the record first, so nothing left from an earlier read or insert goes into the new row.
  db::Status put(Probe& t, const char* code) {
    t.clear();
    t.CODE = code;
    t.NAME = "N";
    return t.insert();
  }
  // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that answers
  // an int.
  int count(Probe& t) {
    EXPECT_TRUE(t.sql("SELECT COUNT(*) FROM PROBE").ok());
    EXPECT_TRUE(t.next().ok());
    return static_cast<int>(t.fieldNumber(0));
  }
  testsupport::TestDatabase tdb;
};

TEST_F(FaultPlanTest, TheNthMatchingStatementFailsWithItsCodeAndWritesNothing) {
  struct Case {
    FaultOp op;
    Code code;
  };
  const Case cases[] = {{FaultOp::Insert, Code::LockTimeout},
                        {FaultOp::Insert, Code::DuplicateKey},
                        {FaultOp::Any, Code::SqlError}};
  for (const Case& c : cases) {
    Probe t;
    ASSERT_TRUE(t.sql("DELETE FROM PROBE").ok());
    // Created after the DELETE, which a rule for any operation would otherwise count as its first
    // statement. The inserts of A and B are then the first and second.
    db::FaultPlan plan;
    plan.fail("PROBE", c.op, 2, c.code);
    EXPECT_TRUE(put(t, "A").ok());
    const db::Status s = put(t, "B");
    EXPECT_EQ(s.code(), c.code) << s.text();
    EXPECT_EQ(t.lastStatus().code(), c.code);
    EXPECT_TRUE(put(t, "C").ok()) << "only the second statement fails";
    EXPECT_EQ(plan.injected(), 1);
    // A and C remain. The read of B below must find nothing, which shows that the failed insert
    // did not reach the table.
    EXPECT_EQ(count(t), 2);
    t.clear();
    t.CODE = "B";
    EXPECT_EQ(t.get(t.PRBLLAVE).code(), Code::NotFound);
  }
}

TEST_F(FaultPlanTest, RulesMatchOnlyTheirTableAndOperation) {
  Probe t;
  ASSERT_TRUE(put(t, "A").ok());
  db::FaultPlan plan;
  // The rule for OTHER would fail the first statement of any kind if it ignored the table, and the
  // lower-case "probe" shows that table names match whatever their case.
  plan.fail("OTHER", FaultOp::Any, 1, Code::SqlError)
      .fail("probe", FaultOp::Update, 1, Code::LockTimeout);
  t.clear();
  t.CODE = "A";
  ASSERT_TRUE(t.get(t.PRBLLAVE).ok());
  t.NAME = "changed";
  // The read before it does not use up the rule, since it is not an update. The same update then
  // succeeds on its second try.
  EXPECT_EQ(t.update().code(), Code::LockTimeout);
  EXPECT_TRUE(t.update().ok());
  ASSERT_TRUE(t.get(t.PRBLLAVE).ok());
  EXPECT_EQ(t.NAME.str(), "changed");
  EXPECT_EQ(plan.injected(), 1);
}

TEST_F(FaultPlanTest, RepeatedFailuresAndTheirEnd) {
  Probe t;
  ASSERT_TRUE(put(t, "A").ok());
  {
    db::FaultPlan plan;
    // The last argument is the number of failures, and 0 sets no limit: all three reads in the
    // loop fail.
    plan.fail("PROBE", FaultOp::Get, 1, Code::SqlError, 0);  // every read by key
    for (int i = 0; i < 3; ++i) {
      t.clear();
      t.CODE = "A";
      EXPECT_EQ(t.get(t.PRBLLAVE).code(), Code::SqlError);
    }
    EXPECT_EQ(t.set(t.PRBLLAVE).code(), Code::Ok);
    EXPECT_TRUE(t.next().ok()) << "a positioned read is not a read by key";
  }
  t.clear();
  t.CODE = "A";
  EXPECT_TRUE(t.get(t.PRBLLAVE).ok()) << "the plan ends with its scope";
}

TEST_F(FaultPlanTest, ATransactionThatCannotBeginOrCommitLeavesNothing) {
  Probe t;
  {
    db::FaultPlan plan;
    // The rule names PROBE and still catches the start of the transaction, which was given that
    // table's record.
    plan.fail("PROBE", FaultOp::Begin, 1, Code::LockTimeout);
    db::Transaction tx({&t});
    EXPECT_EQ(tx.status().code(), Code::LockTimeout);
    EXPECT_FALSE(tx.active());
  }
  {
    db::FaultPlan plan;
    plan.fail("", FaultOp::Commit, 1, Code::SqlError);
    // Declared after the plan, so the transaction is destroyed first, while the plan is still in
    // force.
    db::Transaction tx({&t});
    ASSERT_TRUE(tx.status().ok()) << tx.status().text();
    ASSERT_TRUE(put(t, "A").ok());
    EXPECT_EQ(tx.commit().code(), Code::SqlError);
  }
  EXPECT_EQ(count(t), 0) << "the refused commit rolled the insert back";
}

TEST_F(FaultPlanTest, AFailureInTheMiddleOfATransactionRollsBackWithIt) {
  Probe t;
  db::FaultPlan plan;
  // Lets two inserts succeed inside the transaction before the third fails, so the final count of
  // 0 proves that A and B were undone as well.
  plan.fail("PROBE", FaultOp::Insert, 3, Code::SqlError);
  {
    db::Transaction tx({&t});
    ASSERT_TRUE(tx.status().ok());
    ASSERT_TRUE(put(t, "A").ok());
    ASSERT_TRUE(put(t, "B").ok());
    ASSERT_EQ(put(t, "C").code(), Code::SqlError);
  }  // left without commit
  EXPECT_EQ(count(t), 0);
}

TEST_F(FaultPlanTest, ADroppedConnectionAnswersNoConnectionAndTheNextStatementReconnects) {
  Probe t;
  db::FaultPlan plan;
  // The rule fires once, on the insert of A inside the transaction. B is then inserted outside it
  // over a new connection, and the count of 1 is B alone.
  plan.dropConnection("PROBE", FaultOp::Insert, 1);
  {
    db::Transaction tx({&t});
    ASSERT_TRUE(tx.status().ok());
    EXPECT_EQ(put(t, "A").code(), Code::NoConnection);
  }
  EXPECT_TRUE(put(t, "B").ok()) << t.lastStatus().text();
  EXPECT_EQ(count(t), 1);
}

TEST_F(FaultPlanTest, APlanReachesStatementsOnOtherThreads) {
  db::FaultPlan plan;
  plan.fail("PROBE", FaultOp::Insert, 1, Code::DuplicateKey);
  // Starts as Ok so that the test fails if the insert is not refused. It is read after the join,
  // when the other thread can no longer write it.
  Code seen = Code::Ok;
  std::thread other([&] {
    Probe t;
    seen = put(t, "A").code();
    db::disconnectThisThread();
  });
  other.join();
  EXPECT_EQ(seen, Code::DuplicateKey);
}

}  // namespace
