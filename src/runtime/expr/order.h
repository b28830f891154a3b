// Order expressions: the sort a browse applies when the user sorts by column headers,
// "+UPPER(GSAP:IDTERCERO),-GSAP:INDICE,+GSAP:COMPANIA". The same order is put into the query
// (toSqlOrder) and applied to rows already in memory (orderKey and compareOrderKeys).
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/ast.h"
#include "runtime/expr/resolver.h"
#include "runtime/expr/sql.h"
#include "runtime/expr/status.h"
#include "runtime/expr/value.h"

namespace rt::expr {

struct OrderTerm {
  Expr expr;
  bool descending = false;
};
using Order = std::vector<OrderTerm>;

// Terms separated by commas, each with an optional "+" (ascending, the default) or "-"
// (descending) before an expression. A blank text is an empty order.
Result<Order> parseOrder(std::string_view text);

// "UPPER(GSAP.IDTERCERO), GSAP.INDICE DESC, GSAP.COMPANIA"; nullopt when a term does not
// translate (the same rules as filters). Terms that name no column order nothing and are left
// out, since SQL reads a number there as a column position.
std::optional<std::string> toSqlOrder(const Order& order, Resolver& names,
                                      const LiteralFn& literal);

// The values of the terms for the current row.
Result<std::vector<Value>> orderKey(const Order& order, Resolver& names);

// Compares two rows' keys term by term with the system's comparison, each term in its
// direction. Keys are those orderKey made for the same order.
std::weak_ordering compareOrderKeys(const Order& order, const std::vector<Value>& a,
                                    const std::vector<Value>& b);

}  // namespace rt::expr
