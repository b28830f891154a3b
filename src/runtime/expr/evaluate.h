// Evaluates an expression against the names a resolver knows. Comparisons, AND, OR and NOT
// give 1 or 0; AND and OR stop at the first operand that decides them.
#pragma once

#include "runtime/expr/ast.h"
#include "runtime/expr/resolver.h"
#include "runtime/expr/status.h"
#include "runtime/expr/value.h"

namespace rt::expr {

// Fails with UnknownName, UnknownFunction or Arithmetic (division by zero); the message names
// the name or function and its position.
Result<Value> evaluate(const Expr& e, Resolver& names);

// The expression's truth (a filter's verdict for the current row).
Result<bool> test(const Expr& e, Resolver& names);

}  // namespace rt::expr
