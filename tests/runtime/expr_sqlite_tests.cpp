// The SQL a filter or an order becomes must select and order the rows exactly as evaluating
// it row by row does. Checked against SQLite over rows chosen to tell the two apart: blanks,
// case, codes that look like numbers, quotes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/expr/expr.h"
#include "runtime/text.h"

namespace {

using rt::expr::Value;

// One row, held twice: the evaluator reads these members through RowFields, and SetUp writes the
// same values into table T for SQLite.
struct Row {
  int id;
  std::string estado;
  std::string compania;
  double indice;
  int n;
};

// Texts are stored without trailing blanks, as the table layer stores them.
const std::vector<Row> kRows = {
    {1, "1", "C1", 4.5, 3},      {2, "", "c1", 0, 0},      {3, "X", "C10", -2, 10},
    {4, "10", "O'Neil", 2.5, 2}, {5, "9", "a b", 100, -1}, {6, "2", "B", 1, 1},
};

// Writes a text as an SQL literal. A quote inside it is doubled, so O'Neil becomes 'O''Neil' and
// does not end the literal early.
std::string quote(std::string_view s) {
  std::string r = "'";
  for (char c : s) {
    if (c == '\'') r += '\'';
    r += c;
  }
  return r + "'";
}

// The fields T:ID ... T:N of the row the test is on, as columns T.ID ... T.N.
class RowFields : public rt::expr::Resolver {
 public:
  // The row whose values value() hands out. The tests repoint it before evaluating, so one parsed
  // expression serves the whole table.
  const Row* row = &kRows[0];

  std::optional<Value> value(std::string_view name) override {
    if (name == "T:ID") return Value(row->id);
    if (name == "T:ESTADO") return Value(row->estado);
    if (name == "T:COMPANIA") return Value(row->compania);
    if (name == "T:INDICE") return Value(row->indice);
    if (name == "T:N") return Value(row->n);
    return std::nullopt;
  }
  // A name counts as a column exactly when value() knows it. Those names start with "T:", so the
  // colon to replace is at index 1: "T:ESTADO" becomes "T.ESTADO".
  std::optional<std::string> sqlColumn(std::string_view name) override {
    if (!value(name)) return std::nullopt;
    std::string column(name);
    column[1] = '.';
    return column;
  }
};

class ExprSqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    exec("CREATE TABLE T (ID INTEGER, ESTADO TEXT, COMPANIA TEXT, INDICE REAL, N INTEGER)");
    for (const Row& r : kRows) {
      exec("INSERT INTO T VALUES (" + std::to_string(r.id) + ", " + quote(r.estado) + ", " +
           quote(r.compania) + ", " + rt::expr::numberText(r.indice) + ", " + std::to_string(r.n) +
           ")");
    }
    // Names that are not bound fall through to the row's fields. The two variables bound here have
    // no column, so their values must end up inside the SQL.
    names.setParent(&fields);
    names.bind("glo:ciausr", &ciausr);
    names.bind("loc:n", &count);
  }
  void TearDown() override { sqlite3_close(db_); }

  void exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
  }

  // Runs a query and collects its first column in result order. If the statement does not prepare,
  // the pointer stays null: the loop is skipped, finalizing null does nothing, and the caller gets
  // an empty list beside the reported failure.
  std::vector<int> ids(const std::string& sql) {
    std::vector<int> found;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db_);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      found.push_back(sqlite3_column_int(statement, 0));
    }
    sqlite3_finalize(statement);
    return found;
  }

  sqlite3* db_ = nullptr;
  RowFields fields;
  rt::expr::BindingTable names;
  // The trailing blanks are deliberate: "C1  " must still match the stored "C1" in both the SQL
  // and the evaluator.
  rt::Text<20> ciausr = "C1  ";
  int32_t count = 3;
};

// Each filter is translated once, then evaluated for every row, and both ways must name the same
// ids. For "T:ESTADO < '2'" these are 1, 2 and 4: "1", "" and "10" sort before "2" as texts,
// although 10 is the larger number.
TEST_F(ExprSqliteTest, FiltersSelectTheRowsTheEvaluatorAccepts) {
  const char* filters[] = {
      "T:ESTADO = '1'",
      "T:ESTADO < '2'",
      "T:ESTADO >= '10  '",
      "T:COMPANIA = glo:ciausr",
      "UPPER(T:COMPANIA) = UPPER(glo:ciausr)",
      "LOWER(T:COMPANIA) > 'c'",
      "CLIP(T:COMPANIA) = 'a b'",
      "T:COMPANIA = 'O''Neil'",
      "T:COMPANIA & T:ESTADO = 'C11'",
      "'x ' & T:ESTADO = 'x'",
      "T:COMPANIA & ' ' = 'C1'",
      "T:INDICE * 2 > loc:n",
      "T:INDICE >= '2.5'",
      "-T:INDICE < 0",
      "T:N + T:INDICE > 5",
      "T:ESTADO",
      "NOT T:ESTADO",
      "T:INDICE",
      "NOT (T:ESTADO = '1' OR T:N = 0) AND T:COMPANIA <> 'a b'",
      "T:N = loc:n OR T:ESTADO = 'X' AND T:INDICE < 0",
      "(T:COMPANIA = glo:ciausr AND T:ESTADO <= glo:ciausr & '')",
  };
  for (const char* text : filters) {
    auto filter = rt::expr::parse(text);
    ASSERT_TRUE(filter.ok()) << text;
    std::optional<std::string> sql = rt::expr::toSql(*filter, names, quote);
    ASSERT_TRUE(sql) << text << " does not translate";

    std::vector<int> accepted;
    for (const Row& r : kRows) {
      // Must come before test(), which reads the fields through this pointer.
      fields.row = &r;
      auto pass = rt::expr::test(*filter, names);
      ASSERT_TRUE(pass.ok()) << text;
      if (*pass) accepted.push_back(r.id);
    }
    // The evaluator's ids are gathered in kRows order, which is ascending, so the query sorts by
    // ID to make the lists comparable.
    EXPECT_EQ(ids("SELECT ID FROM T WHERE " + *sql + " ORDER BY ID"), accepted)
        << text << "\n  as SQL: " << *sql;
  }
}

// For "-T:N * T:INDICE" the first sign means descending, not a negative product. The products are
// 13.5, 0, -20, 5, -100 and 1 for ids 1 to 6, so the order is 1, 4, 6, 2, 3, 5.
TEST_F(ExprSqliteTest, OrdersSortRowsAsTheInMemorySortDoes) {
  const char* orders[] = {
      "+UPPER(T:COMPANIA),-T:INDICE,+T:ID",
      "-T:ESTADO,+T:ID",
      "+T:COMPANIA & T:ESTADO,-T:ID",
      "-T:N * T:INDICE,+T:ID",
  };
  for (const char* text : orders) {
    auto order = rt::expr::parseOrder(text);
    ASSERT_TRUE(order.ok()) << text;
    std::optional<std::string> sql = rt::expr::toSqlOrder(*order, names, quote);
    ASSERT_TRUE(sql) << text << " does not translate";

    std::vector<std::pair<std::vector<Value>, int>> keyed;
    for (const Row& r : kRows) {
      fields.row = &r;
      auto key = rt::expr::orderKey(*order, names);
      ASSERT_TRUE(key.ok()) << text;
      keyed.emplace_back(*key, r.id);
    }
    // std::sort may swap equal elements, but every order listed ends in T:ID, which is unique, so
    // no two keys tie and the result is fixed.
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
      return rt::expr::compareOrderKeys(*order, a.first, b.first) < 0;
    });
    std::vector<int> sorted;
    for (const auto& k : keyed) sorted.push_back(k.second);
    EXPECT_EQ(ids("SELECT ID FROM T ORDER BY " + *sql), sorted) << text << "\n  as SQL: " << *sql;
  }
}

}  // namespace
