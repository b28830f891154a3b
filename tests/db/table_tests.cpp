#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "db/read_snapshot.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "probe_table.h"
#include "support/test_database.h"

using namespace dbtest;
using db::Code;

namespace {

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema({&probeDecl()}).ok());
  }
  // Rows CODE "C000".."C<n-1>", NAME in 3 groups, dates rising, NUM = i % 7.
  void fill(Probe& t, int n) {
    for (int i = 0; i < n; ++i) {
      t.clear();
      char code[8];
      std::snprintf(code, sizeof code, "C%03d", i);
      t.CODE = code;
      t.NAME = std::string("N") + char('A' + i % 3);
      t.FECHA = rt::dateOf(2026, 1, 1) + i;
      t.NUM = i % 7;
      t.CORTO = static_cast<int16_t>(i);
      ASSERT_TRUE(t.insert().ok()) << t.lastStatus().text();
    }
  }
  testsupport::TestDatabase tdb;
};

TEST_F(TableTest, EveryColumnTypeRoundTrips) {
  struct Case {
    const char* code;
    std::string name;
    rt::Date fecha;
    double valor;
    int32_t num;
    int16_t corto;
    uint8_t byte;
    std::string expectName;
  };
  const Case cases[] = {
      {"A", "plain", rt::dateOf(2026, 12, 22), 1.5, 42, 7, 1, "plain"},
      {"B", "Descripción ñandú", rt::dateOf(1999, 2, 28), -123456.789, -2147483647, -32768, 255,
       "Descripción ñandú"},
      {"C", "", 0, 0, 0, 0, 0, ""},
      {"D", "trailing   ", rt::dateOf(2100, 1, 1), 1e300, 2147483647, 32767, 0, "trailing"},
      {"E", std::string(60, 'x'), rt::dateOf(1801, 1, 1), 1e-300, 1, 1, 1, std::string(40, 'x')},
      {"F", "it's \"quoted\" \\ back", 1, 0.1, 0, 0, 0, "it's \"quoted\" \\ back"},
  };
  Probe t;
  for (const Case& c : cases) {
    t.clear();
    t.CODE = c.code;
    t.NAME = c.name;
    t.FECHA = c.fecha;
    t.VALOR = c.valor;
    t.NUM = c.num;
    t.CORTO = c.corto;
    t.BYTE = c.byte;
    ASSERT_TRUE(t.insert().ok()) << c.code << ": " << t.lastStatus().text();
  }
  for (const Case& c : cases) {
    t.clear();
    t.CODE = c.code;
    ASSERT_TRUE(t.get(t.PRBLLAVE).ok()) << c.code << ": " << t.lastStatus().text();
    EXPECT_EQ(t.NAME.str(), c.expectName) << c.code;
    EXPECT_EQ(t.FECHA, c.fecha) << c.code;
    EXPECT_DOUBLE_EQ(t.VALOR, c.valor) << c.code;
    EXPECT_EQ(t.NUM, c.num) << c.code;
    EXPECT_EQ(t.CORTO, c.corto) << c.code;
    EXPECT_EQ(t.BYTE, c.byte) << c.code;
  }
}

TEST_F(TableTest, GetAnswersNotFoundAndLeavesTheBuffer) {
  Probe t;
  fill(t, 3);
  t.clear();
  t.CODE = "ZZZ";
  t.NAME = "kept";
  const db::Status st = t.get(t.PRBLLAVE);
  EXPECT_EQ(st.code(), Code::NotFound);
  EXPECT_EQ(t.NAME.str(), "kept");
}

TEST_F(TableTest, DuplicateKeyIsReportedAndNothingIsWritten) {
  Probe t;
  fill(t, 2);
  t.clear();
  t.CODE = "C001";
  t.NAME = "other";
  const db::Status st = t.insert();
  EXPECT_EQ(st.code(), Code::DuplicateKey) << st.text();
  EXPECT_FALSE(st.text().empty());
  t.clear();
  t.CODE = "C001";
  ASSERT_TRUE(t.get(t.PRBLLAVE).ok());
  EXPECT_EQ(t.NAME.str(), "NB");
}

// Reading a whole key forward and backward crosses several batches and keeps key order,
// with the descending component and the tie-breaker.
TEST_F(TableTest, KeyOrderForwardAndBackwardAcrossBatches) {
  Probe t;
  fill(t, 700);
  std::vector<std::string> forward, backward;
  ASSERT_TRUE(t.set(t.PRBLLAVE1).ok());
  while (t.next().ok()) forward.push_back(t.NAME.str() + "/" + std::to_string(t.FECHA));
  EXPECT_EQ(t.lastStatus().code(), Code::EndOfData);
  ASSERT_EQ(forward.size(), 700u);
  ASSERT_TRUE(t.set(t.PRBLLAVE1).ok());
  while (t.previous().ok()) backward.push_back(t.NAME.str() + "/" + std::to_string(t.FECHA));
  ASSERT_EQ(backward.size(), 700u);
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(forward, backward);
  // NAME ascending, FECHA descending within a name.
  for (size_t i = 1; i < forward.size(); ++i) {
    const auto a = forward[i - 1], b = forward[i];
    const auto an = a.substr(0, 2), bn = b.substr(0, 2);
    ASSERT_LE(an, bn) << i;
    if (an == bn) {
      ASSERT_GT(std::stoi(a.substr(3)), std::stoi(b.substr(3))) << i;
    }
  }
}

// set with leading components positions on them: next reads from there on, previous reads
// what comes before, including the rows equal to the position.
TEST_F(TableTest, PositionedReadsOnPartialKeys) {
  Probe t;
  fill(t, 70);  // NUM = i % 7: ten rows per NUM; CORTO = i
  t.clear();
  t.NUM = 3;
  ASSERT_TRUE(t.set(t.PRBLLAVE2, 1).ok());
  ASSERT_TRUE(t.next().ok());
  EXPECT_EQ(t.NUM, 3);
  EXPECT_EQ(t.CORTO, 3);
  int count = 1;
  while (t.next().ok()) ++count;
  EXPECT_EQ(count, 40);  // NUM 3..6

  t.clear();
  t.NUM = 3;
  t.CORTO = 10;  // (3,10) then (3,17)...
  ASSERT_TRUE(t.set(t.PRBLLAVE2, 2).ok());
  ASSERT_TRUE(t.next().ok());
  EXPECT_EQ(t.CORTO, 10);
  ASSERT_TRUE(t.next().ok());
  EXPECT_EQ(t.CORTO, 17);
  // Turning round reads the row before the last one read.
  ASSERT_TRUE(t.previous().ok());
  EXPECT_EQ(t.CORTO, 10);
  ASSERT_TRUE(t.previous().ok());
  EXPECT_EQ(t.CORTO, 3);

  t.clear();
  t.NUM = 3;
  ASSERT_TRUE(t.set(t.PRBLLAVE2, 1).ok());
  ASSERT_TRUE(t.previous().ok());
  EXPECT_EQ(t.NUM, 3);
  EXPECT_EQ(t.CORTO, 66);  // the last row of NUM 3
  count = 1;
  while (t.previous().ok()) ++count;
  EXPECT_EQ(count, 40);  // NUM 0..3
}

TEST_F(TableTest, UpdateAndRemoveFindTheRowLastRead) {
  Probe t;
  fill(t, 5);
  t.clear();
  t.CODE = "C002";
  ASSERT_TRUE(t.get(t.PRBLLAVE).ok());
  t.CODE = "X002";  // even the primary key may change
  t.VALOR = 9.5;
  ASSERT_TRUE(t.update().ok()) << t.lastStatus().text();
  t.clear();
  t.CODE = "X002";
  ASSERT_TRUE(t.get(t.PRBLLAVE).ok());
  EXPECT_DOUBLE_EQ(t.VALOR, 9.5);
  ASSERT_TRUE(t.remove().ok());
  EXPECT_EQ(t.get(t.PRBLLAVE).code(), Code::NotFound);
  t.CODE = "C002";
  EXPECT_EQ(t.get(t.PRBLLAVE).code(), Code::NotFound);
}

// An update of some columns writes those from the buffer and leaves the others as stored,
// moves the row when one of them is the primary key, and refuses a name the table lacks.
TEST_F(TableTest, UpdateOfNamedColumnsLeavesTheOthersAsStored) {
  Probe t;
  fill(t, 3);
  t.clear();
  t.CODE = "C001";
  ASSERT_TRUE(t.get(t.PRBLLAVE).ok());
  t.VALOR = 4.25;
  t.NUM = 99;          // not named: stays 1
  t.NAME = "changed";  // not named: stays NB
  ASSERT_TRUE(t.update({"VALOR", "PRB:CORTO"}).ok()) << t.lastStatus().text();
  Probe r;
  r.CODE = "C001";
  ASSERT_TRUE(r.get(r.PRBLLAVE).ok());
  EXPECT_DOUBLE_EQ(r.VALOR, 4.25);
  EXPECT_EQ(r.NUM, 1);
  EXPECT_EQ(r.NAME.str(), "NB");

  t.CODE = "Y001";
  ASSERT_TRUE(t.update({"CODE"}).ok()) << t.lastStatus().text();
  EXPECT_EQ(r.get(r.PRBLLAVE).code(), Code::NotFound);
  r.CODE = "Y001";
  ASSERT_TRUE(r.get(r.PRBLLAVE).ok());
  EXPECT_EQ(r.NUM, 1);

  EXPECT_EQ(t.update({"NOSUCH"}).code(), Code::BadRequest);
  Probe missing;  // never read: the row is named by the buffer's key
  missing.CODE = "Z999";
  EXPECT_EQ(missing.update({"VALOR"}).code(), Code::NotFound);
}

TEST_F(TableTest, SqlRowsFillTheBufferInColumnOrder) {
  Probe t;
  fill(t, 10);
  ASSERT_TRUE(t.sql("SELECT * FROM PROBE WHERE PROBE.NUM = 2 ORDER BY PROBE.CODE").ok());
  std::vector<std::string> codes;
  while (t.next().ok()) {
    codes.push_back(t.CODE.str());
    EXPECT_EQ(t.NUM, 2);
    EXPECT_EQ(t.FECHA, rt::dateOf(2026, 1, 1) + t.CORTO);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"C002", "C009"}));
  // An aggregate fills the first fields; the others keep their values.
  t.clear();
  t.FECHA = 77;
  ASSERT_TRUE(t.sql("SELECT PROBE.NAME, COUNT(*) FROM PROBE GROUP BY PROBE.NAME ORDER BY 1").ok());
  ASSERT_TRUE(t.next().ok());
  EXPECT_EQ(t.CODE.str(), "NA");
  EXPECT_EQ(t.NAME.str(), "4");
  EXPECT_EQ(t.FECHA, 77);
  // A statement without rows runs at once; a wrong one answers the driver's text.
  ASSERT_TRUE(t.sql("UPDATE PROBE SET VALOR = 2 WHERE NUM = 2").ok());
  const db::Status bad = t.sql("SELECT * FROM NO_SUCH_TABLE");
  EXPECT_EQ(bad.code(), Code::SqlError);
  EXPECT_NE(bad.text().find("NO_SUCH_TABLE"), std::string::npos) << bad.text();
}

// Dates are stored so that the 'YYYYMMDD' literals of the date picture compare with them.
TEST_F(TableTest, DateColumnsCompareWithYyyymmddLiterals) {
  Probe t;
  fill(t, 40);  // 2026-01-01 .. 2026-02-09
  ASSERT_TRUE(t.sql("SELECT COUNT(*) FROM PROBE WHERE PROBE.FECHA >= '20260201' AND PROBE.FECHA <= "
                    "'20260205'")
                  .ok());
  ASSERT_TRUE(t.next().ok());
  EXPECT_EQ(t.CODE.str(), "5");
}

TEST_F(TableTest, RolledBackTransactionLeavesNothing) {
  Probe t;
  {
    db::Transaction tx({&t});
    ASSERT_TRUE(tx.status().ok()) << tx.status().text();
    fill(t, 3);
  }  // leaving the scope rolls back
  ASSERT_TRUE(t.set(t.PRBLLAVE).ok());
  EXPECT_EQ(t.next().code(), Code::EndOfData);
  {
    db::Transaction tx({&t});
    fill(t, 2);
    ASSERT_TRUE(tx.commit().ok());
  }
  ASSERT_TRUE(t.sql("SELECT COUNT(*) FROM PROBE").ok());
  ASSERT_TRUE(t.next().ok());
  EXPECT_EQ(t.CODE.str(), "2");
}

// A read snapshot never holds a write back: a write, and a transaction begun, inside one work
// after another connection committed since the snapshot's first read, and see that commit.
TEST_F(TableTest, WritesInsideAReadSnapshotSeeOtherConnectionsCommits) {
  Probe t;
  fill(t, 1);
  auto count = [&t] {
    EXPECT_TRUE(t.sql("SELECT COUNT(*) FROM PROBE").ok());
    EXPECT_TRUE(t.next().ok());
    return t.CODE.str();
  };
  auto otherConnectionInserts = [](const char* code) {
    std::thread([code] {
      Probe other;
      other.clear();
      other.CODE = code;
      EXPECT_TRUE(other.insert().ok()) << other.lastStatus().text();
      db::disconnectThisThread();
    }).join();
  };
  {
    const db::ReadSnapshot snapshot;
    EXPECT_EQ(count(), "1");
    otherConnectionInserts("OTHER1");
    t.clear();
    t.CODE = "OWN1";
    ASSERT_TRUE(t.insert().ok()) << t.lastStatus().text();
    EXPECT_EQ(count(), "3");
  }
  {
    const db::ReadSnapshot snapshot;
    EXPECT_EQ(count(), "3");
    otherConnectionInserts("OTHER2");
    db::Transaction tx({&t});
    ASSERT_TRUE(tx.status().ok()) << tx.status().text();
    t.clear();
    t.CODE = "OWN2";
    ASSERT_TRUE(t.insert().ok()) << t.lastStatus().text();
    ASSERT_TRUE(tx.commit().ok());
    EXPECT_EQ(count(), "5");
  }
}

// While one thread holds a transaction over the table, a second writer waits about the given
// second and then gets a lock error that says so.
TEST_F(TableTest, SecondWriterWaitsThenGetsALockError) {
  Probe t;
  fill(t, 1);
  db::Transaction holder({&t});
  ASSERT_TRUE(holder.status().ok()) << holder.status().text();
  t.clear();
  t.CODE = "HELD";
  ASSERT_TRUE(t.insert().ok());

  db::Status other;
  double waited = 0;
  std::thread([&] {
    Probe t2;
    const auto start = std::chrono::steady_clock::now();
    db::Transaction tx({&t2}, 1000);
    waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    other = tx.status();
    db::disconnectThisThread();
  }).join();
  EXPECT_EQ(other.code(), Code::LockTimeout) << other.text();
  EXPECT_NE(other.text().find("in use"), std::string::npos) << other.text();
  EXPECT_GE(waited, 0.8);
  EXPECT_LT(waited, 10.0);
}

}  // namespace
