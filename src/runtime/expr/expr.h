// The expression evaluator in one include: parse a text, bind names, evaluate it per row or
// translate it into SQL. docs/expressions.md describes the language.
#pragma once

#include "runtime/expr/ast.h"
#include "runtime/expr/binding_table.h"
#include "runtime/expr/evaluate.h"
#include "runtime/expr/order.h"
#include "runtime/expr/parser.h"
#include "runtime/expr/resolver.h"
#include "runtime/expr/sql.h"
#include "runtime/expr/status.h"
#include "runtime/expr/value.h"
