// The SQL of a browse page: the order terms, the keyset condition that continues from a row's
// order values, and the one statement that reads a page. Values are bound to placeholders
// ($1, $2...), never written into the text, so a page's statement has the same text whatever
// the position, range and filter values (it is prepared once per session). The order values come
// back from the statement itself (as extra result columns), so the database computes UPPER() and
// the like and compares what it computed: the runtime never has to agree with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/decl.h"
#include "db/sql_value.h"
#include "runtime/expr/ast.h"

namespace classlib {

struct OrderTerm {
  std::string sql;  // "RQU.NRO_RQU", "UPPER(GSAP.IDTERCERO)", without ASC/DESC
  bool descending = false;
  bool numeric = false;  // its values compare and are written as numbers
  int column = -1;       // the main table's column when the term is that column alone
  rt::expr::Expr expr;   // the term as written in an order expression (empty for key terms)
};

// "A, B DESC" for reading forward (dir > 0) or the reverse for reading backward.
std::string orderByList(const std::vector<OrderTerm>& terms, int dir);

// The rows after (dir > 0) or before (dir < 0) the position given by the values of the first
// `count` terms, in the order of the terms; `inclusive` also takes the rows equal to it. ""
// when count is 0. The values are appended to `bound`, the condition names their placeholders.
std::string positionCondition(const std::vector<OrderTerm>& terms,
                              const std::vector<std::string>& values, int count, bool inclusive,
                              int dir, std::vector<db::SqlValue>& bound);

// SELECT the table's columns, then every term, WHERE the conditions (joined by AND, empty ones
// left out) ORDER BY the terms in the direction, LIMIT `limit`.
std::string pageStatement(const db::TableDecl& table, const std::vector<OrderTerm>& terms,
                          const std::vector<std::string>& conditions, int dir, int limit);

// What a page statement keeps while its order does: "SELECT <columns>, <terms> FROM T" and
// the ORDER BY lists of both directions, made once per order instead of once per page.
struct PageParts {
  std::string head;
  std::string forward, backward;  // orderByList(terms, +1) and (terms, -1)
  bool ordered = false;           // whether there are terms to order by
};
PageParts pageParts(const db::TableDecl& table, const std::vector<OrderTerm>& terms);
// The same text as pageStatement, with `more` as one condition after the others, written over
// `out` (which keeps its room from page to page).
void writePageStatement(const PageParts& parts, const std::vector<std::string>& conditions,
                        std::string_view more, int dir, int limit, std::string& out);

}  // namespace classlib
