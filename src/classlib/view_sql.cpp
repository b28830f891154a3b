#include "classlib/view_sql.h"

#include <charconv>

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
                              int dir, std::vector<db::SqlValue>& bound) {
  if (count <= 0) return "";
  // A term moves away from the position upwards when its order and the direction agree.
  auto greater = [&](int i) { return (dir > 0) != terms[i].descending; };
  // Each value is bound once, however often the condition names it.
  std::vector<std::string> value(count);
  for (int i = 0; i < count; ++i)
    value[i] = placeholder(bound, boundValue(values[i], terms[i].numeric));
  if (count == 1)
    return terms[0].sql + (greater(0) ? " >" : " <") + (inclusive ? "= " : " ") + value[0];

  bool same = true;
  for (int i = 1; i < count; ++i) same = same && greater(i) == greater(0);
  if (same) {
    // A row value comparison: both backends seek it in an index on the terms as it stands (a
    // separate bound on the first term would make SQLite seek on that term alone and step
    // over every row that shares its value).
    std::string lhs, rhs;
    for (int i = 0; i < count; ++i) {
      lhs += (i ? ", " : "") + terms[i].sql;
      rhs += (i ? ", " : "") + value[i];
    }
    const std::string op = std::string(greater(0) ? ">" : "<") + (inclusive ? "=" : "");
    return "(" + lhs + ") " + op + " (" + rhs + ")";
  }
  // Mixed directions: (t0 > v0 OR (t0 = v0 AND (t1 < v1 OR (t1 = v1 AND ...)))), with the
  // first term also bounded on its own so that an index on it serves.
  const int last = count - 1;
  std::string nested =
      terms[last].sql + (greater(last) ? " >" : " <") + (inclusive ? "= " : " ") + value[last];
  for (int i = last - 1; i >= 0; --i) {
    const std::string op = greater(i) ? " > " : " < ";
    nested = "(" + terms[i].sql + op + value[i] + " OR (" + terms[i].sql + " = " + value[i] +
             " AND " + nested + "))";
  }
  return terms[0].sql + (greater(0) ? " >= " : " <= ") + value[0] + " AND " + nested;
}

std::string pageStatement(const db::TableDecl& table, const std::vector<OrderTerm>& terms,
                          const std::vector<std::string>& conditions, int dir, int limit) {
  std::string s;
  writePageStatement(pageParts(table, terms), conditions, "", dir, limit, s);
  return s;
}

PageParts pageParts(const db::TableDecl& table, const std::vector<OrderTerm>& terms) {
  PageParts p;
  p.head = "SELECT " + table.columnList();
  for (const OrderTerm& t : terms) p.head += ", " + t.sql;
  p.head += " FROM " + table.name();
  p.forward = orderByList(terms, +1);
  p.backward = orderByList(terms, -1);
  p.ordered = !terms.empty();
  return p;
}

void writePageStatement(const PageParts& parts, const std::vector<std::string>& conditions,
                        std::string_view more, int dir, int limit, std::string& out) {
  out.assign(parts.head);
  bool where = false;
  auto add = [&](std::string_view c) {
    if (c.empty()) return;
    out += where ? " AND " : " WHERE ";
    out += c;
    where = true;
  };
  for (const std::string& c : conditions) add(c);
  add(more);
  if (parts.ordered) {
    out += " ORDER BY ";
    out += dir < 0 ? parts.backward : parts.forward;
  }
  char digits[16];
  out += " LIMIT ";
  out.append(digits, std::to_chars(digits, digits + sizeof digits, limit).ptr);
}

}  // namespace classlib
