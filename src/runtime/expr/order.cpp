/*
 * Applies one sort order in two ways: as an SQL column list, or as keys compared in memory.
 * toSqlOrder translates every term with a single translator and gives up on the whole order if one
 * term fails. For rows in memory, orderKey evaluates the terms in order and compareOrderKeys walks
 * two such keys side by side.
 */
#include "runtime/expr/order.h"

#include "runtime/expr/evaluate.h"
#include "runtime/expr/sql_translator.h"

namespace rt::expr {

std::optional<std::string> toSqlOrder(const Order& order, Resolver& names,
                                      const LiteralFn& literal) {
  detail::Translator translator(names, literal);
  std::string sql;
  for (const OrderTerm& term : order) {
    std::optional<detail::Piece> p = translator.piece(term.expr.rootPtr());
    if (!p || p->kind == detail::Kind::Condition) return std::nullopt;
    if (p->constant) continue;
    // Testing the text built so far, not the term's index, avoids a leading comma when the first
    // terms were skipped.
    if (!sql.empty()) sql += ", ";
    // Texts sort ignoring trailing blanks.
    sql += p->kind == detail::Kind::Text ? detail::Translator::clipped(*p) : p->sql;
    if (term.descending) sql += " DESC";
  }
  // An order that is empty or has only constant terms gives an empty string, which differs from
  // nullopt.
  return sql;
}

Result<std::vector<Value>> orderKey(const Order& order, Resolver& names) {
  std::vector<Value> key;
  key.reserve(order.size());
  for (const OrderTerm& term : order) {
    Result<Value> v = evaluate(term.expr, names);
    if (!v.ok()) return v.status();
    key.push_back(std::move(v).value());
  }
  return key;
}

std::weak_ordering compareOrderKeys(const Order& order, const std::vector<Value>& a,
                                    const std::vector<Value>& b) {
  for (size_t i = 0; i < order.size() && i < a.size() && i < b.size(); ++i) {
    std::weak_ordering c = compare(a[i], b[i]);
    // 0 <=> c swaps less and greater: for keys 3 and 5 in a descending term, less becomes greater
    // and the row with 5 sorts first.
    if (c != 0) return order[i].descending ? 0 <=> c : c;
  }
  return std::weak_ordering::equivalent;
}

}  // namespace rt::expr
