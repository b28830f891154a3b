#include "classlib/view_sql.h"

#include "classlib/view_values.h"

namespace classlib {

std::string orderByList(const std::vector<OrderTerm>& terms, int dir) {
  std::string s;
  for (const OrderTerm& t : terms) {
    if (!s.empty()) s += ", ";
    s += t.sql;
    if ((dir < 0) != t.descending) s += " DESC";
  }
  return s;
}

std::string positionCondition(const std::vector<OrderTerm>& terms,
                              const std::vector<std::string>& values, int count, bool inclusive,
                              int dir) {
  if (count <= 0) return "";
  // A term moves away from the position upwards when its order and the direction agree.
  auto greater = [&](int i) { return (dir > 0) != terms[i].descending; };
  auto literal = [&](int i) { return sqlLiteralOf(values[i], terms[i].numeric); };
  const std::string bound = terms[0].sql + (greater(0) ? " >= " : " <= ") + literal(0);
  if (count == 1)
    return terms[0].sql + (greater(0) ? " >" : " <") + (inclusive ? "= " : " ") + literal(0);

  bool same = true;
  for (int i = 1; i < count; ++i) same = same && greater(i) == greater(0);
  if (same) {
    // A row value comparison: both backends read it in the order of an index.
    std::string lhs, rhs;
    for (int i = 0; i < count; ++i) {
      lhs += (i ? ", " : "") + terms[i].sql;
      rhs += (i ? ", " : "") + literal(i);
    }
    const std::string op = std::string(greater(0) ? ">" : "<") + (inclusive ? "=" : "");
    return bound + " AND (" + lhs + ") " + op + " (" + rhs + ")";
  }
  // Mixed directions: (t0 > v0 OR (t0 = v0 AND (t1 < v1 OR (t1 = v1 AND ...)))).
  const int last = count - 1;
  std::string nested =
      terms[last].sql + (greater(last) ? " >" : " <") + (inclusive ? "= " : " ") + literal(last);
  for (int i = last - 1; i >= 0; --i) {
    const std::string op = greater(i) ? " > " : " < ";
    nested = "(" + terms[i].sql + op + literal(i) + " OR (" + terms[i].sql + " = " + literal(i) +
             " AND " + nested + "))";
  }
  return bound + " AND " + nested;
}

std::string pageStatement(const db::TableDecl& table, const std::vector<OrderTerm>& terms,
                          const std::vector<std::string>& conditions, int dir, int limit) {
  std::string s = "SELECT ";
  bool first = true;
  for (const db::Column& c : table.columns()) {
    s += (first ? "" : ", ") + c.name;
    first = false;
  }
  for (const OrderTerm& t : terms) s += ", " + t.sql;
  s += " FROM " + table.name();
  std::string where;
  for (const std::string& c : conditions) {
    if (c.empty()) continue;
    where += (where.empty() ? "" : " AND ") + c;
  }
  if (!where.empty()) s += " WHERE " + where;
  if (!terms.empty()) s += " ORDER BY " + orderByList(terms, dir);
  return s + " LIMIT " + std::to_string(limit);
}

}  // namespace classlib
