/*
 * Writes an expression tree back as text and sorts operators into comparison, arithmetic and
 * logical groups. toText starts at the root and write walks down recursively, appending to one
 * string that is passed along. Parentheses come from Group and Call nodes alone; precedence is not
 * worked out here, so a tree built by hand needs its own Group nodes to read back in the same
 * shape.
 */
#include "runtime/expr/ast.h"

namespace rt::expr {

bool isComparison(Op op) {
  switch (op) {
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::Greater:
    case Op::LessEqual:
    case Op::GreaterEqual:
      return true;
    default:
      return false;
  }
}

bool isArithmetic(Op op) {
  return op == Op::Add || op == Op::Subtract || op == Op::Multiply || op == Op::Divide ||
         op == Op::Negate;
}

bool isLogical(Op op) {
  return isComparison(op) || op == Op::And || op == Op::Or || op == Op::Not;
}

namespace {

const char* binarySymbol(Op op) {
  switch (op) {
    case Op::Add:
      return "+";
    case Op::Subtract:
      return "-";
    case Op::Multiply:
      return "*";
    case Op::Divide:
      return "/";
    case Op::Concat:
      return "&";
    case Op::Equal:
      return "=";
    case Op::NotEqual:
      return "<>";
    case Op::Less:
      return "<";
    case Op::Greater:
      return ">";
    case Op::LessEqual:
      return "<=";
    case Op::GreaterEqual:
      return ">=";
    case Op::And:
      return "AND";
    case Op::Or:
      return "OR";
    default:
      return "?";
  }
}

std::string quoted(const std::string& s) {
  std::string r = "'";
  for (char c : s) {
    // A quote inside the text is doubled: it's becomes 'it''s', which the lexer reads back as one
    // text.
    if (c == '\'') r += '\'';
    r += c;
  }
  return r + "'";
}

void write(const Node& n, std::string& out) {
  switch (n.op) {
    case Op::Literal:
      out += n.literal.isNumber() ? n.literal.text() : quoted(n.literal.text());
      return;
    case Op::Name:
      out += n.name;
      return;
    case Op::Call:
      out += n.name + "(";
      for (size_t i = 0; i < n.args.size(); ++i) {
        if (i > 0) out += ", ";
        write(*n.args[i], out);
      }
      out += ")";
      return;
    case Op::Group:
      out += "(";
      write(*n.args[0], out);
      out += ")";
      return;
    case Op::Negate:
      out += "-";
      write(*n.args[0], out);
      return;
    case Op::Not:
      out += "NOT ";
      write(*n.args[0], out);
      return;
    // The operators left are binary and need both args[0] and args[1]. One added to Op without its
    // own case lands here, and prints as ? until binarySymbol knows it.
    default:
      write(*n.args[0], out);
      out += " ";
      out += binarySymbol(n.op);
      out += " ";
      write(*n.args[1], out);
      return;
  }
}

}  // namespace

std::string toText(const Expr& e) {
  std::string out;
  if (!e.empty()) write(e.root(), out);
  return out;
}

}  // namespace rt::expr
