#include "runtime/expr/sql.h"

#include "runtime/expr/sql_translator.h"

namespace rt::expr {

std::optional<std::string> toSql(const Expr& filter, Resolver& names, const LiteralFn& literal) {
  if (filter.empty()) return std::nullopt;
  std::optional<std::string> sql = detail::Translator(names, literal).condition(filter.rootPtr());
  // The caller joins the condition to its own with AND; a bare OR would bind across them.
  if (sql && filter.root().op == Op::Or) return "(" + *sql + ")";
  return sql;
}

namespace {

// Parentheses around an AND chain do not change its parts.
const std::shared_ptr<const Node>* andChainIn(const std::shared_ptr<const Node>& n) {
  const std::shared_ptr<const Node>* at = &n;
  while ((*at)->op == Op::Group) at = &(*at)->args[0];
  return (*at)->op == Op::And ? at : nullptr;
}

void collectAnd(const std::shared_ptr<const Node>& n, std::vector<Expr>& parts) {
  const std::shared_ptr<const Node>* chain = andChainIn(n);
  if (!chain) {
    parts.emplace_back(n);
    return;
  }
  collectAnd((*chain)->args[0], parts);
  collectAnd((*chain)->args[1], parts);
}

}  // namespace

std::vector<Expr> splitAnd(const Expr& filter) {
  std::vector<Expr> parts;
  if (!filter.empty()) collectAnd(filter.rootPtr(), parts);
  return parts;
}

SqlSplit splitForSql(const Expr& filter, Resolver& names, const LiteralFn& literal) {
  SqlSplit split;
  for (Expr& part : splitAnd(filter)) {
    std::optional<std::string> sql = toSql(part, names, literal);
    if (!sql) {
      split.perRow.push_back(std::move(part));
      continue;
    }
    if (!split.sql.empty()) split.sql += " AND ";
    split.sql += *sql;
  }
  return split;
}

}  // namespace rt::expr
