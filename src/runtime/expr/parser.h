// Reads the expression language into a tree:
//   names     RQU:ESTADO, glo:ciausr, loc:rquz:cnsCTZ, RQUZ.VIA (= RQUZ:VIA); any case
//   literals  'text' ('' is a quote), 12, 2.5
//   operators, loosest first: OR; AND; NOT; = <> < > <= >=; &; + -; * /; unary -
//   calls     UPPER(x), SUB(x, 1, 2) ... (see functions.h)
// A text that is not an expression answers a Syntax status naming the character position
// (1-based), e.g. "unexpected ')' at 14".
#pragma once

#include <string_view>

#include "runtime/expr/ast.h"
#include "runtime/expr/status.h"

namespace rt::expr {

Result<Expr> parse(std::string_view text);

// Order expressions are read by parseOrder (order.h).

}  // namespace rt::expr
