// The mark of other connections' writes to a table (db/outside_writes.h): what moves it and
// what does not, on each backend; on PostgreSQL the counters of ended sessions folded without
// moving anyone's mark, and a table without the counting trigger still told of every commit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "db/database.h"
#include "db/outside_writes.h"
#include "db/row_scan.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "probe_table.h"
#include "support/other_session.h"
#include "support/test_database.h"

using namespace dbtest;

namespace {

using testsupport::OtherSession;

struct OtherRecord {
  rt::Text<10> CODE;
};

const db::TableDecl& otherDecl() {
  static auto d = db::Decl<OtherRecord>("OTHERT", "OTH")
                      .text(&OtherRecord::CODE, "CODE")
                      .key("OTHLLAVE", {"CODE"}, db::kUnique)
                      .build();
  return *d;
}

class OutsideWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema({&probeDecl(), &otherDecl()}).ok());
  }
  bool pg() const { return tdb.backend() == db::Backend::Postgres; }
  testsupport::TestDatabase tdb;
};

TEST_F(OutsideWritesTest, MovesOnlyWithAnotherConnectionsCommitToTheTable) {
  OtherSession other;
  struct Case {
    const char* what;
    std::function<void()> write;
    bool moves;  // on SQLite any other connection's commit moves the file's version
    bool movesOnSqlite;
  };
  int n = 0;
  auto code = [&] { return "'K" + std::to_string(++n) + "'"; };
  const Case cases[] = {
      {"another connection commits a row",
       [&] { other.exec("INSERT INTO PROBE (CODE) VALUES (" + code() + ")"); }, true, true},
      {"another connection commits a change of every row",
       [&] { other.exec("UPDATE PROBE SET NUM = NUM + 1"); }, true, true},
      {"another connection commits a row of another table",
       [&] { other.exec("INSERT INTO OTHERT (CODE) VALUES (" + code() + ")"); }, false, true},
      {"another connection rolls its write back",
       [&] {
         other.run([&] {
           db::Transaction tx(std::vector<std::string>{});
           ASSERT_TRUE(tx.active());
           ASSERT_TRUE(db::exec("INSERT INTO PROBE (CODE) VALUES (" + code() + ")").ok());
           ASSERT_TRUE(tx.rollback().ok());
         });
       },
       false, false},
      {"another connection writes, takes it back to a savepoint, writes again and commits",
       [&] {
         other.run([&] {
           db::Transaction tx(std::vector<std::string>{});
           ASSERT_TRUE(tx.active());
           ASSERT_TRUE(db::exec("SAVEPOINT s").ok());
           ASSERT_TRUE(db::exec("INSERT INTO PROBE (CODE) VALUES (" + code() + ")").ok());
           ASSERT_TRUE(db::exec("ROLLBACK TO SAVEPOINT s").ok());
           ASSERT_TRUE(db::exec("INSERT INTO PROBE (CODE) VALUES (" + code() + ")").ok());
           ASSERT_TRUE(tx.commit().ok());
         });
       },
       true, true},
      {"this connection commits a row",
       [&] {
         db::Transaction tx(std::vector<std::string>{});
         ASSERT_TRUE(tx.active());
         ASSERT_TRUE(db::exec("INSERT INTO PROBE (CODE) VALUES (" + code() + ")").ok());
         ASSERT_TRUE(tx.commit().ok());
       },
       false, false},
      {"this connection writes a row on its own",
       [&] { ASSERT_TRUE(db::exec("INSERT INTO PROBE (CODE) VALUES (" + code() + ")").ok()); },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = db::outsideWriteMark("PROBE");
    ASSERT_FALSE(before.empty());
    c.write();
    EXPECT_EQ(db::outsideWriteMark("PROBE") != before, pg() ? c.moves : c.movesOnSqlite);
  }
}

TEST_F(OutsideWritesTest, AnUncommittedWriteMovesItAtItsCommit) {
  ASSERT_TRUE(db::exec("INSERT INTO PROBE (CODE) VALUES ('U1')").ok());
  OtherSession other;
  std::unique_ptr<db::Transaction> tx;
  other.run([&] {
    tx = std::make_unique<db::Transaction>(std::vector<std::string>{});
    ASSERT_TRUE(db::exec("UPDATE PROBE SET NUM = 1").ok());
  });
  const std::string before = db::outsideWriteMark("PROBE");
  EXPECT_EQ(db::outsideWriteMark("PROBE"), before) << "nothing committed yet";
  other.run([&] {
    ASSERT_TRUE(tx->commit().ok());
    tx.reset();
  });
  EXPECT_NE(db::outsideWriteMark("PROBE"), before);
}

// A table made by an older build has no trigger that counts its writes: every commit counts.
TEST_F(OutsideWritesTest, TableWithoutTheCounterStillTellsOfCommits) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL counts writes per table";
  ASSERT_TRUE(db::exec("DROP TRIGGER pavrq_writes ON PROBE").ok());
  OtherSession other;
  const std::string before = db::outsideWriteMark("PROBE");
  other.exec("INSERT INTO PROBE (CODE) VALUES ('N1')");
  EXPECT_NE(db::outsideWriteMark("PROBE"), before);
  // db init gives it back.
  ASSERT_TRUE(db::createSchema({&probeDecl()}).ok());
  const std::string counted = db::outsideWriteMark("PROBE");
  other.exec("INSERT INTO OTHERT (CODE) VALUES ('N2')");
  EXPECT_EQ(db::outsideWriteMark("PROBE"), counted);
}

// The counters of sessions that ended go into one row, and no mark moves with them.
TEST_F(OutsideWritesTest, CountersOfEndedSessionsFoldWithoutMovingAMark) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL counts writes per table";
  // Sessions long gone (no server process has these numbers) wrote the table.
  ASSERT_TRUE(db::exec("INSERT INTO pavrq_writes (tbl, pid, n) SELECT 'probe', -p, 2 FROM "
                       "generate_series(1, 100) AS p")
                  .ok());
  auto rows = [] {
    int n = 0;
    OtherSession counter;
    counter.run([&] {
      db::Status st = db::scanRows("SELECT count(*) FROM pavrq_writes WHERE tbl = 'probe'", {},
                                   [&](const db::ScanValue* v, int) {
                                     n = static_cast<int>(v[0].number);
                                     return false;
                                   });
      ASSERT_TRUE(st.ok());
    });
    return n;
  };
  ASSERT_GE(rows(), 100);
  // Inside a transaction a session never folds: this one reads its mark before the fold.
  std::string before;
  {
    db::Transaction tx(std::vector<std::string>{});
    before = db::outsideWriteMark("PROBE");
    ASSERT_GE(rows(), 100);
  }
  OtherSession folder;
  folder.run([] { db::outsideWriteMark("PROBE"); });
  EXPECT_LT(rows(), 5);
  EXPECT_EQ(db::outsideWriteMark("PROBE"), before);
  folder.exec("DELETE FROM PROBE");
  EXPECT_NE(db::outsideWriteMark("PROBE"), before);
}

}  // namespace
