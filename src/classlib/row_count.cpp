/*
 * Builds and runs the counting statements used for progress totals and for checks on stored rows.
 * The statement builders take their values from a table's buffer and bind them, and countRows()
 * executes the result through a private one-column table, leaving the caller's buffer and open
 * read alone.
 */
#include "classlib/row_count.h"

#include "classlib/view_values.h"
#include "db/decl.h"
#include "db/literal.h"
#include "runtime/date.h"

namespace classlib {

namespace {

struct CountRecord {
  double N = 0;
};

// Built once, on the first call, and shared by all later counters.
const db::TableDecl& countDecl() {
  // Only ever handed SQL statements: the table name is never used.
  static auto d = db::Decl<CountRecord>("ROWCOUNT", "CNT").real(&CountRecord::N, "N").build();
  return *d;
}

}  // namespace

int64_t countRows(std::string_view countStatement) {
  return countRows(db::BoundStatement{std::string(countStatement), {}});
}

// Either a failed statement or a missing answer row gives -1, so callers must test for a negative
// value before using the count.
int64_t countRows(const db::BoundStatement& countStatement) {
  db::TableOf<CountRecord> counter(countDecl());
  if (!counter.sql(countStatement.text, countStatement.values).ok() || !counter.next().ok())
    return -1;
  return static_cast<int64_t>(counter.N);
}

std::string columnLiteral(const db::Table& table, int column) {
  // Two buffers can be compared by these texts, as updateRelated() does. A date of 5 March 2024
  // gives 20240305.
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

db::BoundStatement countStatementFor(const db::Table& table, const db::Key& key, int components) {
  const db::TableDecl& d = table.decl();
  db::BoundStatement s{"SELECT COUNT(*) FROM " + d.name(), {}};
  // Zero components leaves out the WHERE and counts the whole table, and a number beyond the key's
  // length is cut to it. Two components on columns A and B give WHERE A = $1 AND B = $2.
  for (int i = 0; i < components && i < static_cast<int>(key.parts.size()); ++i) {
    const int col = key.parts[i].column;
    s.text += i == 0 ? " WHERE " : " AND ";
    s.text += d.columns()[col].name + " = " + placeholder(s.values, sqlBoundValue(table, col));
  }
  return s;
}

db::BoundStatement countStatementForRow(const db::Table& table) {
  const db::TableDecl& d = table.decl();
  db::BoundStatement s{"SELECT COUNT(*) FROM " + d.name(), {}};
  for (size_t i = 0; i < d.columns().size(); ++i) {
    const int col = static_cast<int>(i);
    s.text += i == 0 ? " WHERE " : " AND ";
    s.text += d.columns()[i].name + " = " + placeholder(s.values, sqlBoundValue(table, col));
  }
  return s;
}

}  // namespace classlib
