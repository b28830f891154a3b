// A view in an order no index serves keeps the sorted keys of its rows: every move must show
// the rows, in the order, that the same view reading as the database sorts shows (its keys
// switched off), with ties, ranges, filters, locators, a bound that sends it back to the
// database, writes between the moves (this process's and another connection's), and a range too
// small to keep keys.
#include <gtest/gtest.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browse_test_tables.h"
#include "classlib/view.h"
#include "classlib/view_keys.h"
#include "db/fold.h"
#include "db/table.h"
#include "db/transaction.h"
#include "support/other_session.h"
#include "support/test_database.h"

using namespace browsetest;
using classlib::BrowseView;
using classlib::LocatorKind;
using classlib::Page;

namespace {

// Names that differ only in case and numbers with ties, in two companies, some annulled.
std::vector<Row> tiedRows() {
  const char* names[] = {"alfa", "Alfa", "BETA", "beta", "Gama", "delta", "ñu"};
  const double nums[] = {9.5, 10, 100, -1, 10};
  std::vector<Row> rows;
  for (int i = 0; i < 41; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "R%02d", (i * 7) % 41);  // inserted out of key order
    rows.push_back({id, i % 9 == 4 ? "C2" : "C1", "01", names[i % 7], i % 4 == 0 ? "X" : "1",
                    nums[i % 5], rt::dateOf(2026, 1, 1) + i % 6, i % 3 == 0 ? "G1" : "G2"});
  }
  return rows;
}

std::vector<std::string> pageIds(const BrowseView& v) {
  std::vector<std::string> ids;
  for (const classlib::ViewRow& r : v.rows()) ids.push_back(r.key.at(0));
  return ids;
}

using Move = std::function<db::Status(BrowseView&)>;

class SortedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(createTables().ok());
    for (const Row& r : tiedRows()) ASSERT_TRUE(insert(t, r).ok()) << t.lastStatus().text();
  }
  // The views compared: keys kept, keys over their bound, and reading as the database sorts.
  void setUp(BrowseView& v, bool range, const std::string& filter, const std::string& order) {
    v.addOrder(&t.BRWLLAVE, LocatorKind::Step, "BRW:NOMBRE");
    v.setSortedKeysFloor(0);  // the fixture's few rows keep keys
    t.CIA = "C1";
    t.BOD = "01";
    if (range) v.setRange(2);
    ASSERT_TRUE(v.setFilter(filter).ok());
    ASSERT_TRUE(v.applyOrder(order).ok());
  }
  // Runs each move on every view; each must show the rows and highlight the row the plain one
  // does.
  void expectSame(std::vector<BrowseView*> views,
                  const std::vector<std::pair<const char*, Move>>& moves) {
    BrowseView& plain = *views.back();
    for (const auto& [what, move] : moves) {
      SCOPED_TRACE(what);
      ASSERT_TRUE(move(plain).ok()) << plain.lastStatement();
      for (BrowseView* v : views) {
        if (v == &plain) continue;
        ASSERT_TRUE(move(*v).ok()) << v->lastStatement();
        EXPECT_EQ(pageIds(*v), pageIds(plain));
        EXPECT_EQ(v->located(), plain.located());
      }
    }
  }
  // Reads row `id` into the buffer, as a list does before a form changes it.
  void readRow(const std::string& id) {
    t.clear();
    t.ID = id;
    ASSERT_TRUE(t.get(t.BRWLLAVE0).ok()) << id;
  }

  // The page at row `id`, as a list reads it after a form changed the row.
  std::pair<const char*, Move> readAround(const std::string& id) {
    return {"read around", [this, id](BrowseView& v) {
              readRow(id);
              return v.readAround(4);
            }};
  }

  testsupport::TestDatabase tdb;
  Rows t;
};

// The same database on a connection of its own, outside the table layer: what another process
// (another user's worker, another program on the same file) writes.
class OtherConnection {
 public:
  explicit OtherConnection(const testsupport::TestDatabase& tdb) {
    const std::string& cs = tdb.connectionString();
    if (tdb.backend() == db::Backend::Sqlite) {
      sql_.open("sqlite3", "db=" + cs.substr(cs.find(':') + 1) + " timeout=5");
      // The table's folded index computes its entries with the system's own function.
      db::detail::registerFold(
          static_cast<soci::sqlite3_session_backend*>(sql_.get_backend())->conn_);
    } else {
      sql_.open("postgresql", cs);
    }
  }
  void exec(const std::string& statement) { sql_ << statement; }

 private:
  soci::session sql_;
};

const std::vector<std::pair<const char*, Move>>& everyMove() {
  static const std::vector<std::pair<const char*, Move>> moves = {
      {"first", [](BrowseView& v) { return v.readPage(Page::First, 4); }},
      {"down", [](BrowseView& v) { return v.readPage(Page::Next, 4); }},
      {"down again", [](BrowseView& v) { return v.readPage(Page::Next, 4); }},
      {"up", [](BrowseView& v) { return v.readPage(Page::Previous, 4); }},
      {"last", [](BrowseView& v) { return v.readPage(Page::Last, 4); }},
      {"down from the last", [](BrowseView& v) { return v.readPage(Page::Next, 4); }},
      {"up from the last", [](BrowseView& v) { return v.readPage(Page::Previous, 4); }},
      {"locate beta", [](BrowseView& v) { return v.locate("beta", 4); }},
      {"locate past the end", [](BrowseView& v) { return v.locate("zz", 4); }},
      {"locate before the start", [](BrowseView& v) { return v.locate(" ", 4); }},
      {"locate a number", [](BrowseView& v) { return v.locate("10", 4); }},
      {"reload", [](BrowseView& v) { return v.reload(4); }},
      {"first of 7", [](BrowseView& v) { return v.readPage(Page::First, 7); }},
      {"down by 7", [](BrowseView& v) { return v.readPage(Page::Next, 7); }},
  };
  return moves;
}

TEST_F(SortedKeysTest, MovesShowTheRowsTheDatabaseSortShows) {
  struct Case {
    const char* order;
    bool range;
    const char* filter;
  };
  const Case cases[] = {
      {"+UPPER(BRW:NOMBRE),-BRW:NUM", true, ""},
      {"+UPPER(BRW:NOMBRE),-BRW:NUM", false, ""},
      {"-UPPER(BRW:NOMBRE),+BRW:FECHA", true, "BRW:ESTADO = '1'"},
      // The per-row part of a filter drops rows after they are read by key.
      {"+BRW:FECHA,-BRW:NOMBRE", true, "SUB(BRW:NOMBRE, 1, 1) = 'B' or BRW:NUM = 10"},
      {"-BRW:NUM * 2", false, "BRW:CIA = 'C1'"},
      {"+BRW:ESTADO,-BRW:ID", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.order) + (c.range ? " in C1/01" : "") + " " + c.filter);
    BrowseView keyed(t), bounded(t), plain(t);
    setUp(keyed, c.range, c.filter, c.order);
    setUp(bounded, c.range, c.filter, c.order);
    setUp(plain, c.range, c.filter, c.order);
    bounded.setSortedKeysLimit(200);
    plain.setSortedKeysLimit(0);
    expectSame({&keyed, &bounded, &plain}, everyMove());
    EXPECT_GT(keyed.sortedKeysBytes(), 0u);
    EXPECT_EQ(bounded.sortedKeysBytes(), 0u) << "over its bound the database sorts";
    expectSame({&keyed, &bounded, &plain}, {readAround(pageIds(plain).at(2))});
  }
}

TEST_F(SortedKeysTest, OrderAnIndexServesKeepsNoKeys) {
  BrowseView v(t);
  for (const char* served : {"+BRW:NOMBRE", "-BRW:NUM", "+FOLD(BRW:NOMBRE)"}) {
    setUp(v, true, "", served);
    ASSERT_TRUE(v.readPage(Page::First, 4).ok());
    EXPECT_EQ(v.sortedKeysBytes(), 0u) << served;
  }
  ASSERT_TRUE(v.applyOrder("+UPPER(BRW:NOMBRE)").ok());
  ASSERT_TRUE(v.readPage(Page::First, 4).ok());
  EXPECT_GT(v.sortedKeysBytes(), 0u);
  ASSERT_TRUE(v.applyOrder("").ok());
  ASSERT_TRUE(v.readPage(Page::First, 4).ok());
  EXPECT_EQ(v.sortedKeysBytes(), 0u) << "the designed order drops them";
}

TEST_F(SortedKeysTest, WritesBetweenMovesAreSeen) {
  BrowseView keyed(t), plain(t);
  setUp(keyed, true, "BRW:ESTADO = '1'", "+UPPER(BRW:NOMBRE),-BRW:NUM");
  setUp(plain, true, "BRW:ESTADO = '1'", "+UPPER(BRW:NOMBRE),-BRW:NUM");
  plain.setSortedKeysLimit(0);
  OtherConnection other(tdb);
  testsupport::OtherSession session;
  const std::vector<std::pair<const char*, Move>> reread = {
      {"reload", [](BrowseView& v) { return v.reload(4); }},
      {"down", [](BrowseView& v) { return v.readPage(Page::Next, 4); }},
      {"last", [](BrowseView& v) { return v.readPage(Page::Last, 4); }},
      {"first", [](BrowseView& v) { return v.readPage(Page::First, 4); }},
  };
  expectSame({&keyed, &plain},
             {{"first", [](BrowseView& v) { return v.readPage(Page::First, 4); }}});
  struct Write {
    const char* what;
    std::function<void()> run;
  };
  const Write writes[] = {
      {"a row inserted on the first page",
       [&] {
         ASSERT_TRUE(insert(t, {"N01", "C1", "01", "aaa", "1", 5, 0, "G1"}).ok());
       }},
      {"a row inserted in another company",
       [&] {
         ASSERT_TRUE(insert(t, {"N02", "C2", "01", "aaa", "1", 5, 0, "G1"}).ok());
       }},
      {"a row moved to the end",
       [&] {
         readRow(pageIds(plain).at(1));
         t.NOMBRE = "zzz";
         ASSERT_TRUE(t.update().ok());
       }},
      {"a row tied with others on its name, moved by its number",
       [&] {
         readRow(pageIds(plain).at(0));
         t.NUM = -50;
         ASSERT_TRUE(t.update().ok());
       }},
      {"a row annulled (out of the filter)",
       [&] {
         readRow(pageIds(plain).at(2));
         t.ESTADO = "X";
         ASSERT_TRUE(t.update().ok());
       }},
      {"a row moved to another company, its key changed",
       [&] {
         readRow(pageIds(plain).at(0));
         t.CIA = "C2";
         t.ID = "N03";
         ASSERT_TRUE(t.update().ok());
       }},
      {"a row deleted",
       [&] {
         readRow(pageIds(plain).at(3));
         ASSERT_TRUE(t.remove().ok());
       }},
      {"several rows moved, one deleted and one inserted between two reads",
       [&] {
         const std::vector<std::string> shown = pageIds(plain);
         for (size_t i = 0; i < 3; ++i) {
           readRow(shown.at(i));
           t.NOMBRE = i == 0 ? "ALFA" : (i == 1 ? "zz" : "beta");
           t.NUM = static_cast<double>(i) * 7;
           ASSERT_TRUE(t.update().ok());
         }
         readRow(shown.at(3));
         ASSERT_TRUE(t.remove().ok());
         ASSERT_TRUE(insert(t, {"N04", "C1", "01", "Gama", "1", 10, 0, "G2"}).ok());
       }},
      // Another process's writes are not in this process's log: the database tells of them.
      {"another connection inserts a row on the first page",
       [&] {
         other.exec(
             "INSERT INTO BRWT (ID, CIA, BOD, NOMBRE, ESTADO, NUM, FECHA, GRUPO) SELECT 'O01', "
             "CIA, BOD, 'aaa', '1', 5, FECHA, GRUPO FROM BRWT WHERE ID = '" +
             pageIds(plain).at(0) + "'");
       }},
      {"another connection moves the first row to the end",
       [&] {
         other.exec("UPDATE BRWT SET NOMBRE = 'zzz' WHERE ID = '" + pageIds(plain).at(0) + "'");
       }},
      {"another connection moves the second row to the start",
       [&] {
         other.exec("UPDATE BRWT SET NOMBRE = 'a' WHERE ID = '" + pageIds(plain).at(1) + "'");
       }},
      // No write, no commit of a write: but the rows are at other places in the table, where
      // the keys found them before, and the places are read first.
      {"another connection rewrites the table",
       [&] { other.exec(tdb.backend() == db::Backend::Postgres ? "VACUUM FULL BRWT" : "VACUUM"); }},
      {"every row changed by a statement",
       [&] { ASSERT_TRUE(t.sql("UPDATE BRWT SET NUM = 100 - NUM").ok()); }},
      // A procedure's statement on a thread of its own, read before and after its commit.
      {"another thread's statement moves a row, committed after a read",
       [&] {
         const std::string id = pageIds(plain).at(0);
         std::unique_ptr<db::Transaction> tx;
         std::unique_ptr<Rows> theirs;
         session.run([&] {
           tx = std::make_unique<db::Transaction>(std::vector<std::string>{"BRWT"});
           theirs = std::make_unique<Rows>();
           ASSERT_TRUE(theirs->sql("UPDATE BRWT SET NOMBRE = 'zz' WHERE ID = '" + id + "'").ok());
         });
         expectSame({&keyed, &plain}, reread);
         session.run([&] {
           ASSERT_TRUE(tx->commit().ok());
           theirs.reset();
           tx.reset();
         });
       }},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.what);
    w.run();
    expectSame({&keyed, &plain}, reread);
    expectSame({&keyed, &plain}, {readAround(pageIds(plain).at(1))});
    EXPECT_GT(keyed.sortedKeysBytes(), 0u);
  }
}

// This connection's own writes follow the log: the keys stay, and a move reads about a page,
// whatever other connections commit to other tables meanwhile (on SQLite any commit counts).
TEST_F(SortedKeysTest, OwnWritesKeepTheKeys) {
  BrowseView keyed(t), plain(t);
  setUp(keyed, true, "", "+UPPER(BRW:NOMBRE),-BRW:NUM");
  setUp(plain, true, "", "+UPPER(BRW:NOMBRE),-BRW:NUM");
  plain.setSortedKeysLimit(0);
  OtherConnection other(tdb);
  const Move first = [](BrowseView& v) { return v.readPage(Page::First, 4); };
  expectSame({&keyed, &plain}, {{"first", first}});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    readRow(pageIds(plain).at(1));
    t.NUM = 200 + i;  // moves it within its name
    {
      db::Transaction tx({&t});
      ASSERT_TRUE(t.update().ok());
      ASSERT_TRUE(tx.commit().ok());
    }
    if (tdb.backend() == db::Backend::Postgres)
      other.exec("INSERT INTO BRWG (CODE) VALUES ('G" + std::to_string(i) + "')");
    const std::string id = pageIds(plain).at(1);
    const uint64_t before = db::rowsReadOnThisThread();
    readRow(id);
    ASSERT_TRUE(keyed.readAround(4).ok());
    // The row read by the form, read again for the keys, its order values and its page: not
    // the 30 rows of the range.
    EXPECT_LE(db::rowsReadOnThisThread() - before, 8u);
    readRow(id);
    ASSERT_TRUE(plain.readAround(4).ok());
    EXPECT_EQ(pageIds(keyed), pageIds(plain));
  }
}

// A range of fewer rows than the floor is read as the database sorts it, and keeps nothing.
TEST_F(SortedKeysTest, SmallRangeKeepsNoKeys) {
  struct Case {
    size_t floor;
    bool keeps;
  };
  const Case cases[] = {
      {0, true},
      {41, true},  // as many rows as the table holds
      {42, false},
      {classlib::ViewKeys::kDefaultFloor, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    BrowseView v(t), plain(t);
    setUp(v, false, "", "+UPPER(BRW:NOMBRE),-BRW:NUM");
    setUp(plain, false, "", "+UPPER(BRW:NOMBRE),-BRW:NUM");
    v.setSortedKeysFloor(c.floor);
    plain.setSortedKeysLimit(0);
    expectSame({&v, &plain}, everyMove());
    EXPECT_EQ(v.sortedKeysBytes() > 0, c.keeps);
  }
}

}  // namespace
