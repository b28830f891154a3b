// Turns a filter into an SQL condition, so that a browse can push it into its query instead of
// testing every row. The SQL means exactly what the evaluator would decide row by row; where
// that cannot be promised the answer is nullopt and the caller evaluates the filter per row.
//
// What translates: names whose sqlColumn answers (the columns); names whose value is known
// (bound variables, fields outside the query), which become literals of their current value;
// = <> < > <= >= AND OR NOT, parentheses, & (as ||), + - *, UPPER, LOWER and CLIP (as RTRIM).
// A part that names no column is computed now and becomes a literal, whatever functions it
// uses. Texts compare ignoring trailing blanks: columns hold no trailing blanks, text literals
// and bound texts in a comparison are clipped, anything else that may end in blanks is
// wrapped in RTRIM().
//
// What does not: other functions over a column (SUB, INSTRING, LEN...), division over a
// column, a name nobody knows, a text column compared with a number (the evaluator then
// decides row by row whether the text is numeric), & or UPPER over a number column (its SQL
// text form differs), and a number column compared with a non-numeric text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/ast.h"
#include "runtime/expr/resolver.h"

namespace rt::expr {

// Makes a complete SQL text literal of a value (the query helper's literal function).
using LiteralFn = std::function<std::string(std::string_view)>;

// The condition can be joined to others with AND as it stands (a top-level OR is put in
// parentheses).
std::optional<std::string> toSql(const Expr& filter, Resolver& names, const LiteralFn& literal);

// The operands of the top-level AND chain, looking through parentheses around it:
// "(a AND b) AND (c OR d)" gives a, b and (c OR d). A filter without AND is its only part.
std::vector<Expr> splitAnd(const Expr& filter);

// The parts of a filter that translate, joined by " AND " (empty when none does), and the
// parts left to test per row.
struct SqlSplit {
  std::string sql;
  std::vector<Expr> perRow;
};
SqlSplit splitForSql(const Expr& filter, Resolver& names, const LiteralFn& literal);

}  // namespace rt::expr
