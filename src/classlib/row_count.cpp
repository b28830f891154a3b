#include "classlib/row_count.h"

#include "db/decl.h"
#include "db/literal.h"
#include "runtime/date.h"

namespace classlib {

namespace {

struct CountRecord {
  double N = 0;
};

const db::TableDecl& countDecl() {
  // Only ever handed SQL statements: the table name is never used.
  static auto d = db::Decl<CountRecord>("ROWCOUNT", "CNT").real(&CountRecord::N, "N").build();
  return *d;
}

}  // namespace

int64_t countRows(std::string_view countStatement) {
  db::TableOf<CountRecord> counter(countDecl());
  if (!counter.sql(countStatement).ok() || !counter.next().ok()) return -1;
  return static_cast<int64_t>(counter.N);
}

std::string columnLiteral(const db::Table& table, int column) {
  switch (table.fieldType(column)) {
    case db::Type::Text:
      return db::sqlLiteral(table.fieldText(column));
    case db::Type::Date:
      // Dates are stored as YYYYMMDD numbers.
      return std::to_string(rt::yyyymmddOf(static_cast<rt::Date>(table.fieldNumber(column))));
    default:
      return table.fieldText(column);
  }
}

std::string countStatementFor(const db::Table& table, const db::Key& key, int components) {
  const db::TableDecl& d = table.decl();
  std::string s = "SELECT COUNT(*) FROM " + d.name();
  for (int i = 0; i < components && i < static_cast<int>(key.parts.size()); ++i) {
    const int col = key.parts[i].column;
    s += i == 0 ? " WHERE " : " AND ";
    s += d.columns()[col].name + " = " + columnLiteral(table, col);
  }
  return s;
}

std::string countStatementForRow(const db::Table& table) {
  const db::TableDecl& d = table.decl();
  std::string s = "SELECT COUNT(*) FROM " + d.name();
  for (size_t i = 0; i < d.columns().size(); ++i) {
    s += i == 0 ? " WHERE " : " AND ";
    s += d.columns()[i].name + " = " + columnLiteral(table, static_cast<int>(i));
  }
  return s;
}

}  // namespace classlib
