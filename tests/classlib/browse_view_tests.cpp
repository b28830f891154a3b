// BrowseView against a real database (SQLite and PostgreSQL): ranges and filters, keyset paging
// in key and expression orders, locators, order expressions, and reading a page (not the table)
// over a million rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>

#include "browse_test_tables.h"
#include "classlib/sorted_keys.h"
#include "classlib/view.h"
#include "db/database.h"
#include "db/outside_writes.h"
#include "db/row_scan.h"
#include "db/transaction.h"
#include "runtime/expr/binding_table.h"
#include "runtime/text.h"
#include "support/test_database.h"

using namespace browsetest;
using classlib::BrowseView;
using classlib::LocatorKind;
using classlib::Page;

namespace {

std::vector<std::string> pageIds(const BrowseView& v) {
  std::vector<std::string> ids;
  for (const classlib::ViewRow& r : v.rows()) ids.push_back(r.key.at(0));
  return ids;
}

// Every row of the view, walking the pages forward from the first.
std::vector<std::string> walkForward(BrowseView& v, int size) {
  std::vector<std::string> all;
  EXPECT_TRUE(v.readPage(Page::First, size).ok()) << v.lastStatement();
  for (;;) {
    std::vector<std::string> page = pageIds(v);
    for (const std::string& id : page)
      if (std::find(all.begin(), all.end(), id) == all.end()) all.push_back(id);
    EXPECT_TRUE(v.readPage(Page::Next, size).ok()) << v.lastStatement();
    if (pageIds(v) == page) return all;
  }
}

class BrowseViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(createTables().ok());
  }
  void load(const std::vector<Row>& rows) {
    for (const Row& r : rows) ASSERT_TRUE(insert(t, r).ok()) << t.lastStatus().text();
    data.insert(data.end(), rows.begin(), rows.end());
  }
  // The rows of company C1, warehouse 01 that `keep` accepts, sorted by `before`.
  std::vector<std::string> expected(std::function<bool(const Row&)> keep,
                                    std::function<bool(const Row&, const Row&)> before) {
    std::vector<Row> rows;
    for (const Row& r : data)
      if (r.cia == "C1" && r.bod == "01" && keep(r)) rows.push_back(r);
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
      if (before(a, b)) return true;
      if (before(b, a)) return false;
      return a.id < b.id;  // the primary key breaks ties
    });
    std::vector<std::string> ids;
    for (const Row& r : rows) ids.push_back(r.id);
    return ids;
  }
  // A view over C1 / 01 in the name order, with a step locator on the name.
  void rangeOverC1(BrowseView& v) {
    v.addOrder(&t.BRWLLAVE, LocatorKind::Step, "BRW:NOMBRE");
    v.addOrder(&t.BRWLLAVE1);
    t.CIA = "C1";
    t.BOD = "01";
    v.setRange(2);
  }

  testsupport::TestDatabase tdb;
  Rows t;
  std::vector<Row> data;
};

// Names that differ only in case, numbers that sort differently as texts (9.5, 10, 100) and
// ties on both, across pages of 4; other companies and warehouses around them.
std::vector<Row> mixedRows() {
  const char* names[] = {"alfa", "Alfa", "BETA", "beta", "Gama", "delta"};
  const double nums[] = {9.5, 10, 100, -1, 10};
  std::vector<Row> rows;
  for (int i = 0; i < 23; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "R%02d", (i * 7) % 23);  // inserted out of key order
    rows.push_back({id, "C1", "01", names[i % 6], i % 4 == 0 ? "X" : "1", nums[i % 5],
                    rt::dateOf(2026, 1, 1) + i, i % 3 == 0 ? "G1" : "G2"});
  }
  rows.push_back({"O01", "C1", "02", "alfa", "1", 1, 0, "G1"});
  rows.push_back({"O02", "C2", "01", "alfa", "1", 1, 0, "G1"});
  rows.push_back({"O03", "C0", "99", "zeta", "1", 1, 0, "G1"});
  return rows;
}

TEST_F(BrowseViewTest, PagesJoinSeamlesslyInKeyAndExpressionOrders) {
  load(mixedRows());
  auto byName = [](const Row& a, const Row& b) { return a.nombre < b.nombre; };
  auto byNumDesc = [](const Row& a, const Row& b) { return a.num > b.num; };
  auto byUpperThenNumDesc = [](const Row& a, const Row& b) {
    const std::string ua = rt::upper(a.nombre), ub = rt::upper(b.nombre);
    if (ua != ub) return ua < ub;
    return a.num > b.num;
  };
  struct Case {
    const char* name;
    int order;
    const char* expression;
    std::function<bool(const Row&, const Row&)> before;
  };
  const Case cases[] = {
      {"key with text component", 1, "", byName},
      {"key with descending number", 2, "", byNumDesc},
      {"UPPER and descending number with ties", 1, "+UPPER(BRW:NOMBRE),-BRW:NUM",
       byUpperThenNumDesc},
      // A computed number has no column type: its values must still compare as numbers.
      {"descending computed number", 1, "-BRW:NUM * 2", byNumDesc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrowseView v(t);
    rangeOverC1(v);
    ASSERT_TRUE(v.setOrder(c.order).ok());
    ASSERT_TRUE(v.applyOrder(c.expression).ok());
    const std::vector<std::string> all = expected([](const Row&) { return true; }, c.before);
    const int size = 4, n = static_cast<int>(all.size());
    auto window = [&](int offset) {
      return std::vector<std::string>(all.begin() + offset, all.begin() + offset + size);
    };

    // Forward: every page is the next window; near the end the last full window; then it stays.
    ASSERT_TRUE(v.readPage(Page::First, size).ok()) << v.lastStatement();
    for (int offset = 0;; offset = std::min(offset + size, n - size)) {
      EXPECT_EQ(pageIds(v), window(offset)) << "forward at " << offset;
      ASSERT_TRUE(v.readPage(Page::Next, size).ok()) << v.lastStatement();
      if (offset == n - size) {
        EXPECT_EQ(pageIds(v), window(offset)) << "page down from the last page";
        break;
      }
    }
    // Backward from the last page, the same windows up to the first.
    ASSERT_TRUE(v.readPage(Page::Last, size).ok());
    for (int offset = n - size;; offset = std::max(offset - size, 0)) {
      EXPECT_EQ(pageIds(v), window(offset)) << "backward at " << offset;
      ASSERT_TRUE(v.readPage(Page::Previous, size).ok());
      if (offset == 0) {
        EXPECT_EQ(pageIds(v), window(0)) << "page up from the first page";
        break;
      }
    }
  }
}

TEST_F(BrowseViewTest, RangeAndFilterSelectTheSameRowsWhetherInSqlOrPerRow) {
  load(mixedRows());
  Groups g;
  for (auto [code, descr] : {std::pair{"G1", "Uno"}, std::pair{"G2", ""}}) {
    g.clear();
    g.CODE = code;
    g.DESCR = descr;
    ASSERT_TRUE(g.insert().ok());
  }
  rt::Text<4> cia = "C1";
  double flag = 0;
  rt::expr::BindingTable names;
  names.bind("glo:cia", &cia);
  names.bind("loc:flag", &flag);

  const rt::Date day = rt::dateOf(2026, 1, 12);
  struct Case {
    std::string filter;
    std::function<bool(const Row&)> keep;
    const char* inSql;     // must be in the statement ("" for nothing)
    const char* notInSql;  // must not be ("" for nothing)
  };
  const Case cases[] = {
      {"(BRW:ESTADO =  '1')", [](const Row& r) { return r.estado == "1"; }, "(BRWT.ESTADO = '1')",
       ""},
      {"BRW:CIA = glo:cia and BRW:ESTADO <> '1'", [](const Row& r) { return r.estado != "1"; },
       "BRWT.CIA = 'C1'", ""},
      {"SUB(BRW:NOMBRE, 1, 1) = 'B' and BRW:ESTADO = '1'",
       [](const Row& r) { return r.nombre[0] == 'B' && r.estado == "1"; }, "BRWT.ESTADO = '1'",
       "SUB"},
      // Dates are YYYYMMDD in the database: a date filter is tested per row.
      {"BRW:FECHA >= " + std::to_string(day), [&](const Row& r) { return r.fecha >= day; }, "",
       "FECHA"},
      // A related table's field and a value of the fill hook are not constants of the query.
      {"GRP:DESCR = 'Uno'", [](const Row& r) { return r.grupo == "G1"; }, "", "Uno"},
      {"loc:flag = 1 or BRW:ESTADO = 'X'",
       [](const Row& r) { return r.num > 50 || r.estado == "X"; }, "", "ESTADO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    BrowseView v(t);
    rangeOverC1(v);
    v.addRelated(g);
    v.setNames(&names);
    v.addRowValue("loc:flag");
    v.setFillRow([&] {
      g.CODE = t.GRUPO;
      if (!g.get(g.GRPLLAVE).ok()) g.clear();
      flag = t.NUM > 50 ? 1 : 0;
    });
    ASSERT_TRUE(v.setFilter(c.filter).ok());
    const std::vector<std::string> want =
        expected(c.keep, [](const Row& a, const Row& b) { return a.nombre < b.nombre; });
    ASSERT_FALSE(want.empty());

    // Rows the per-row test drops do not count: every page is full while rows remain.
    ASSERT_TRUE(v.readPage(Page::First, 3).ok()) << v.lastStatement();
    EXPECT_EQ(v.rows().size(), std::min<size_t>(3, want.size()));
    const std::string statement = v.lastStatement();
    if (*c.inSql) {
      EXPECT_NE(statement.find(c.inSql), std::string::npos) << statement;
    }
    const std::string where = statement.substr(statement.find(" WHERE "));
    if (*c.notInSql) {
      EXPECT_EQ(where.find(c.notInSql), std::string::npos) << statement;
    }
    EXPECT_EQ(walkForward(v, 3), want);
  }
}

TEST_F(BrowseViewTest, FilterThatDoesNotParseIsRefusedAndTheOldOneStays) {
  BrowseView v(t);
  ASSERT_TRUE(v.setFilter("BRW:ESTADO = '1'").ok());
  const db::Status st = v.setFilter("(BRW:ESTADO = '1'");
  EXPECT_EQ(st.code(), db::Code::BadRequest);
  EXPECT_NE(st.text().find("at "), std::string::npos) << st.text();
  EXPECT_EQ(v.filter(), "BRW:ESTADO = '1'");
}

TEST_F(BrowseViewTest, LocatorPositionsOnTheFirstRowAtOrAfterTheValue) {
  load(mixedRows());
  const std::vector<std::string> byName =
      expected([](const Row&) { return true; },
               [](const Row& a, const Row& b) { return a.nombre < b.nombre; });
  const std::vector<std::string> byUpper = expected([](const Row&) { return true; },
                                                    [](const Row& a, const Row& b) {
                                                      const std::string ua = rt::upper(a.nombre),
                                                                        ub = rt::upper(b.nombre);
                                                      return ua != ub ? ua < ub : a.num > b.num;
                                                    });
  auto firstAtOrAfter = [&](const std::vector<std::string>& order, auto key, std::string v) {
    for (const std::string& id : order) {
      const Row& r =
          *std::find_if(data.begin(), data.end(), [&](const Row& x) { return x.id == id; });
      if (key(r) >= v) return id;
    }
    return order.back();  // past the end: the last row
  };
  auto name = [](const Row& r) { return r.nombre; };
  auto upperName = [](const Row& r) { return rt::upper(r.nombre); };
  struct Case {
    const char* expression;
    const char* typed;
    std::string located;
    const std::vector<std::string>* order;
  };
  const Case cases[] = {
      {"", "B", firstAtOrAfter(byName, name, "B"), &byName},
      {"", "a", firstAtOrAfter(byName, name, "a"), &byName},  // near the end: filled backward
      {"", "zz", byName.back(), &byName},                     // past the end: the last page
      {"+UPPER(BRW:NOMBRE),-BRW:NUM", "d", firstAtOrAfter(byUpper, upperName, "D"), &byUpper},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expression) + " / " + c.typed);
    BrowseView v(t);
    rangeOverC1(v);
    ASSERT_TRUE(v.applyOrder(c.expression).ok());
    ASSERT_TRUE(v.locate(c.typed, 5).ok()) << v.lastStatement();
    ASSERT_GE(v.located(), 0);
    EXPECT_EQ(pageIds(v)[v.located()], c.located);
    // The page is a full run of the order around the row found.
    const auto at = std::find(c.order->begin(), c.order->end(), pageIds(v).front());
    ASSERT_NE(at, c.order->end());
    EXPECT_EQ(pageIds(v), std::vector<std::string>(at, at + 5));
  }
}

TEST_F(BrowseViewTest, OrderExpressionReplacesTheOrderAndEmptyRestoresIt) {
  load(mixedRows());
  BrowseView v(t);
  rangeOverC1(v);
  const std::vector<std::string> designed = walkForward(v, 4);

  ASSERT_TRUE(v.applyOrder("+UPPER(BRW:NOMBRE)").ok());
  EXPECT_TRUE(v.orderReplaced());
  EXPECT_EQ(v.locatorColumn(), t.decl().columnIndex("NOMBRE"));  // the locator follows
  EXPECT_EQ(walkForward(v, 4), expected([](const Row&) { return true; },
                                        [](const Row& a, const Row& b) {
                                          return rt::upper(a.nombre) < rt::upper(b.nombre);
                                        }));
  EXPECT_NE(v.lastStatement().find("ORDER BY UPPER(BRWT.NOMBRE), BRWT.ID"), std::string::npos)
      << v.lastStatement();

  // Orders the database cannot read are refused; the order in force stays.
  Groups g;
  v.addRelated(g);
  for (const char* refused : {"+GRP:DESCR", "+SUB(BRW:NOMBRE, 1, 2)", "+UPPER("}) {
    const db::Status st = v.applyOrder(refused);
    EXPECT_EQ(st.code(), db::Code::BadRequest) << refused;
    EXPECT_EQ(v.orderExpression(), "+UPPER(BRW:NOMBRE)") << refused;
  }

  ASSERT_TRUE(v.applyOrder("").ok());
  EXPECT_FALSE(v.orderReplaced());
  EXPECT_EQ(walkForward(v, 4), designed);

  // Choosing a designed order drops an expression in force.
  ASSERT_TRUE(v.applyOrder("-BRW:NOMBRE").ok());
  ASSERT_TRUE(v.setOrder(1).ok());
  EXPECT_FALSE(v.orderReplaced());
}

TEST_F(BrowseViewTest, ReadAroundFindsTheBufferRowOrWhereItStood) {
  load(mixedRows());
  BrowseView v(t);
  rangeOverC1(v);
  const std::vector<std::string> order = walkForward(v, 4);
  const std::string target = order[10];

  auto readTarget = [&] {
    t.clear();
    t.ID = target;
    ASSERT_TRUE(t.get(t.BRWLLAVE0).ok());
  };
  readTarget();
  ASSERT_TRUE(v.readAround(4).ok()) << v.lastStatement();
  ASSERT_GE(v.located(), 0);
  EXPECT_EQ(pageIds(v)[v.located()], target);

  // Deleted: the page starts where it stood, at the row that followed it.
  const std::vector<std::string> where = v.rows()[v.located()].orderValues;
  readTarget();
  ASSERT_TRUE(t.remove().ok());
  ASSERT_TRUE(v.readAround(4, &where).ok());
  EXPECT_EQ(pageIds(v)[v.located()], order[11]);
}

// Every statement of a view holds its values as bound values, never in its text: a page has
// one text per shape, prepared once, whatever the range, filter, position or typed value.
TEST_F(BrowseViewTest, StatementsBindEveryValueAndKeepTheirShape) {
  load(mixedRows());
  const std::string hostile = "O'Brien'); DROP TABLE BRWT; --";
  load({{"Z01", "C1", "01", hostile, "1", 5, 0, "G1"},
        {"Z02", "C1", "01", "O'Hara", "1", 6, 0, "G1"}});
  rt::Text<40> avoid = "x' OR '1'='1";
  rt::expr::BindingTable names;
  names.bind("glo:avoid", &avoid);
  BrowseView v(t);
  rangeOverC1(v);
  v.setNames(&names);
  ASSERT_TRUE(v.setFilter("BRW:NOMBRE <> glo:avoid").ok());
  const std::vector<std::string> all =
      expected([](const Row&) { return true; },
               [](const Row& a, const Row& b) { return a.nombre < b.nombre; });
  const std::vector<std::function<db::Status()>> moves = {
      [&] { return v.readPage(Page::First, 4); },
      [&] { return v.readPage(Page::Next, 4); },
      [&] { return v.readPage(Page::Previous, 4); },
      [&] { return v.readPage(Page::Last, 4); },
      [&] { return v.locate("O'B", 4); },
      [&] { return v.readAround(4); },
  };
  uint64_t prepared = 0, trips = 0, statements = 0;
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      prepared = db::statementStatsOnThisThread().prepared;
      trips = db::statementStatsOnThisThread().roundTrips;
      statements = db::statementsRunOnThisThread();
    }
    for (size_t m = 0; m < moves.size(); ++m) {
      SCOPED_TRACE(m);
      ASSERT_TRUE(moves[m]().ok()) << v.lastStatement();
      const std::string& text = v.lastBoundStatement().text;
      for (const char* value : {"O'", "x'", "'C1'", "DROP"})
        EXPECT_EQ(text.find(value), std::string::npos) << text;
    }
  }
  // The second round ran the statements the first one prepared, on PostgreSQL each in one
  // round trip.
  EXPECT_EQ(db::statementStatsOnThisThread().prepared, prepared);
  if (db::backend() == db::Backend::Postgres) {
    EXPECT_GT(db::statementsRunOnThisThread(), statements);
    EXPECT_EQ(db::statementStatsOnThisThread().roundTrips - trips,
              db::statementsRunOnThisThread() - statements);
  }
  ASSERT_TRUE(v.locate("O'B", 4).ok());
  EXPECT_EQ(pageIds(v)[v.located()], "Z01");
  EXPECT_EQ(walkForward(v, 4), all);  // nothing dropped, every row there once
}

// One database of a million rows for the whole program: building it is the slow part.
class MillionRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tdb_ = new testsupport::TestDatabase;
    if (!tdb_->ok()) return;
    const db::Status st = loadMillionRows();
    built_ = st.ok();
    buildError_ = st.text();
  }
  static void TearDownTestSuite() {
    delete tdb_;
    tdb_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(tdb_->ok()) << tdb_->error();
    ASSERT_TRUE(built_) << buildError_;
  }
  struct Move {
    const char* what;
    std::function<db::Status()> run;
  };
  // Runs each move and checks that it read one page and not much more. Sorted keys are read
  // again after another connection's commit to the table, so a move after one may read them.
  static void expectOnePageEach(BrowseView& v, const std::vector<Move>& moves, int size) {
    const std::string table = v.table().decl().name();
    const std::string outside = db::outsideWriteMark(table);
    for (const Move& m : moves) {
      const uint64_t before = db::rowsReadOnThisThread();
      const db::Status st = m.run();
      const uint64_t read = db::rowsReadOnThisThread() - before;
      ASSERT_TRUE(st.ok()) << m.what << ": " << st.text();
      EXPECT_EQ(v.rows().size(), static_cast<size_t>(size)) << m.what;
      if (v.sortedKeysBytes() > 0 && db::outsideWriteMark(table) != outside) continue;
      EXPECT_LE(read, static_cast<uint64_t>(size + 2)) << m.what << ": " << v.lastStatement();
    }
  }
  static testsupport::TestDatabase* tdb_;
  static bool built_;
  static std::string buildError_;
};
testsupport::TestDatabase* MillionRows::tdb_ = nullptr;
bool MillionRows::built_ = false;
std::string MillionRows::buildError_;

TEST_F(MillionRows, KeyOrderMovesReadAboutOnePage) {
  BigRows t;
  BrowseView v(t);
  v.addOrder(&t.BRMLLAVE, LocatorKind::Step, "BRM:NOMBRE");
  t.CIA = "C1";
  t.BOD = "01";
  v.setRange(2);
  ASSERT_TRUE(v.setFilter("(BRM:ESTADO =  '1')").ok());
  const int size = 20;
  expectOnePageEach(v,
                    {
                        {"open", [&] { return v.readPage(Page::First, size); }},
                        {"page down", [&] { return v.readPage(Page::Next, size); }},
                        {"page down again", [&] { return v.readPage(Page::Next, size); }},
                        {"page up", [&] { return v.readPage(Page::Previous, size); }},
                        {"last page", [&] { return v.readPage(Page::Last, size); }},
                        {"locator", [&] { return v.locate("Nombre 5", size); }},
                    },
                    size);
}

// Without a range: on SQLite a range over every row would walk its index and fetch each row
// (bench/browse_bench.cpp measures that case). An order no index serves reads the keys of every
// row once, when it is applied; each move after that reads a page.
TEST_F(MillionRows, OrderExpressionReadsTheKeysOnceThenAboutOnePage) {
  BigRows t;
  BrowseView v(t);
  v.addOrder(&t.BRMLLAVE, LocatorKind::Step, "BRM:NOMBRE");
  const int size = 20;
  expectOnePageEach(v, {{"open", [&] { return v.readPage(Page::First, size); }}}, size);
  const uint64_t before = db::rowsReadOnThisThread();
  ASSERT_TRUE(v.applyOrder("+UPPER(BRM:NOMBRE),-BRM:NUM").ok());
  ASSERT_TRUE(v.readAround(size).ok()) << v.lastStatement();
  EXPECT_LE(db::rowsReadOnThisThread() - before, uint64_t{1'000'000} + size + 2);
  EXPECT_GT(v.sortedKeysBytes(), 0u);
  expectOnePageEach(v,
                    {
                        {"page down", [&] { return v.readPage(Page::Next, size); }},
                        {"last page", [&] { return v.readPage(Page::Last, size); }},
                        {"page up", [&] { return v.readPage(Page::Previous, size); }},
                        {"locator", [&] { return v.locate("nombre 7", size); }},
                    },
                    size);
  // The locator found the first row at or after "NOMBRE 7" as the database upper-cases.
  t.clear();
  v.restore(v.located());
  EXPECT_EQ(rt::upper(t.NOMBRE.str()), "NOMBRE 7");
}

// The keys of a million rows are read in parts, each on a connection of its own, except while a
// transaction is open on the list's thread: the rows it wrote are not seen elsewhere yet.
TEST_F(MillionRows, KeysReadInPartsShowTheDatabaseSortAndATransactionsRows) {
  BigRows t;
  auto inOrder = [&](BrowseView& v, bool keys) {
    v.addOrder(&t.BRMLLAVE, LocatorKind::Step, "BRM:NOMBRE");
    if (!keys) v.setSortedKeysLimit(0);
    ASSERT_TRUE(v.applyOrder("-UPPER(BRM:NOMBRE),+BRM:NUM").ok());
  };
  auto ids = [](const BrowseView& v) {
    std::vector<std::string> out;
    for (const classlib::ViewRow& r : v.rows()) out.push_back(r.key.at(0));
    return out;
  };
  BrowseView keyed(t), plain(t);
  inOrder(keyed, true);
  inOrder(plain, false);
  const std::vector<std::pair<const char*, std::function<db::Status(BrowseView&)>>> moves = {
      {"first", [](BrowseView& v) { return v.readPage(Page::First, 20); }},
      {"down", [](BrowseView& v) { return v.readPage(Page::Next, 20); }},
      {"locate", [](BrowseView& v) { return v.locate("nombre 5", 20); }},
      {"last", [](BrowseView& v) { return v.readPage(Page::Last, 20); }},
  };
  for (const auto& [what, move] : moves) {
    ASSERT_TRUE(move(plain).ok()) << what;
    ASSERT_TRUE(move(keyed).ok()) << what;
    EXPECT_EQ(ids(keyed), ids(plain)) << what;
  }
  EXPECT_GT(keyed.sortedKeysBytes(), 0u);

  db::Transaction tx({&t});
  ASSERT_TRUE(tx.status().ok()) << tx.status().text();
  t.clear();
  t.ID = "X000001";
  t.CIA = "C1";
  t.BOD = "01";
  t.NOMBRE = "zzz";  // first in the descending order
  ASSERT_TRUE(t.insert().ok()) << t.lastStatus().text();
  BrowseView fresh(t);
  inOrder(fresh, true);
  ASSERT_TRUE(fresh.readPage(Page::First, 20).ok());
  ASSERT_FALSE(fresh.rows().empty());
  EXPECT_EQ(fresh.rows().front().key.at(0), "X000001");
  EXPECT_TRUE(tx.rollback().ok());
}

// The keys of a million rows come from parts read at once, sorted in runs and merged in parts
// while the first entries are already read: every entry, in order, is the database's own sort.
TEST_F(MillionRows, SortedKeysHoldEveryRowInTheDatabaseOrder) {
  const bool sqlite = db::backend() == db::Backend::Sqlite;
  classlib::KeyShape shape;
  shape.termNumeric = {false, true, false};
  shape.descending = {false, true, false};
  shape.keyNumeric = {false};
  shape.keyFrom = {2};
  shape.addressFrom = 3;
  classlib::SortedKeys keys(shape, size_t{1} << 30);
  classlib::SortedKeys::Outcome outcome;
  const std::vector<db::SqlValue> annulled = {db::SqlValue::ofText("X")};
  const db::Status st = keys.build("BRWM",
                                   std::string("SELECT UPPER(BRWM.NOMBRE), BRWM.NUM, BRWM.ID, ") +
                                       (sqlite ? "BRWM.rowid" : "BRWM.ctid") + " FROM BRWM",
                                   "BRWM.ESTADO <> $1", annulled, outcome);
  ASSERT_TRUE(st.ok()) << st.text();
  ASSERT_EQ(outcome, classlib::SortedKeys::Outcome::Built);
  ASSERT_EQ(keys.size(), 900'000u);
  // Read from the first entry on, as pages are, while the merge may still go on.
  size_t i = 0;
  const db::Status sorted = db::scanRows(
      "SELECT UPPER(NOMBRE), NUM, ID FROM BRWM WHERE ESTADO <> $1 ORDER BY 1, 2 DESC, 3", annulled,
      [&](const db::ScanValue* v, int) {
        char num[32];
        const auto end = std::to_chars(num, num + sizeof num, v[1].number).ptr;
        const std::vector<std::string> row = {std::string(v[0].text), std::string(num, end),
                                              std::string(v[2].text)};
        if (i >= keys.size() || keys.orderValuesOf(i) != row) {
          ADD_FAILURE() << "entry " << i << " is not the database's row " << row[2];
          return false;
        }
        ++i;
        return true;
      });
  ASSERT_TRUE(sorted.ok()) << sorted.text();
  EXPECT_EQ(i, keys.size());
}

}  // namespace
