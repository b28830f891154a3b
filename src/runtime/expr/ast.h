// A parsed expression: an immutable tree of nodes. Expr is a cheap handle that can be copied
// and shared; the parts that splitAnd hands back share their nodes with the whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/expr/value.h"

namespace rt::expr {

enum class Op {
  Literal,  // a number or a text written in the expression
  Name,     // a field label or a bound name, held in capitals ("RQU:ESTADO", "GLO:CIAUSR")
  Call,     // a function call; name in capitals, arguments in args
  Group,    // parentheses as written, kept so that a translation reads like its source
  Negate,
  Not,
  Add,
  Subtract,
  Multiply,
  Divide,
  Concat,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  And,
  Or,
};

bool isComparison(Op op);
bool isArithmetic(Op op);  // + - * / and the unary minus
// Operators whose value is a truth value (comparisons, AND, OR, NOT).
bool isLogical(Op op);

struct Node {
  Op op = Op::Literal;
  Value literal;                                  // Literal
  std::string name;                               // Name, Call
  std::vector<std::shared_ptr<const Node>> args;  // operands, call arguments
  size_t position = 0;  // 1-based character position in the source, for messages
};

class Expr {
 public:
  Expr() = default;
  explicit Expr(std::shared_ptr<const Node> root) : root_(std::move(root)) {}

  bool empty() const { return !root_; }
  const Node& root() const { return *root_; }
  const std::shared_ptr<const Node>& rootPtr() const { return root_; }

 private:
  std::shared_ptr<const Node> root_;
};

// The expression written back in the language: names and keywords in capitals, one blank
// around each operator, texts quoted with '' for a quote. Parsing the text gives the same tree.
std::string toText(const Expr& e);

}  // namespace rt::expr
