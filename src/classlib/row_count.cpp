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

std::string countStatementFor(const db::Table& table, const db::Key& key, int components) {
  const db::TableDecl& d = table.decl();
  std::string s = "SELECT COUNT(*) FROM " + d.name();
  for (int i = 0; i < components && i < static_cast<int>(key.parts.size()); ++i) {
    const int col = key.parts[i].column;
    s += i == 0 ? " WHERE " : " AND ";
    s += d.columns()[col].name + " = ";
    switch (table.fieldType(col)) {
      case db::Type::Text:
        s += db::sqlLiteral(table.fieldText(col));
        break;
      case db::Type::Date:
        // Dates are stored as YYYYMMDD numbers.
        s += std::to_string(rt::yyyymmddOf(static_cast<rt::Date>(table.fieldNumber(col))));
        break;
      default:
        s += table.fieldText(col);
        break;
    }
  }
  return s;
}

}  // namespace classlib
