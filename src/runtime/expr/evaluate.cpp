/*
 * Computes an expression's value by walking its tree recursively and asking the resolver for each
 * name. Every step returns a Result, and the first failure is handed up unchanged, so the message
 * keeps the position of the node that caused it. evaluate guards against an empty handle before
 * eval follows the root, and test reduces the value to true or false. Nodes must carry the
 * operands their operator needs, because eval indexes args without checking.
 */
#include "runtime/expr/evaluate.h"

#include <string>
#include <vector>

#include "runtime/expr/functions.h"

namespace rt::expr {

namespace {

Value truth(bool b) {
  return b ? 1 : 0;
}

bool holds(Op op, std::weak_ordering c) {
  switch (op) {
    case Op::Equal:
      return c == 0;
    case Op::NotEqual:
      return c != 0;
    case Op::Less:
      return c < 0;
    case Op::Greater:
      return c > 0;
    case Op::LessEqual:
      return c <= 0;
    default:
      // Any operator not listed above is treated as >=, so only comparison operators may be passed
      // in.
      return c >= 0;  // GreaterEqual
  }
}

std::string at(const Node& n) {
  return " at " + std::to_string(n.position);
}

Result<Value> eval(const Node& n, Resolver& names) {
  switch (n.op) {
    case Op::Literal:
      return n.literal;
    case Op::Name: {
      std::optional<Value> v = names.value(n.name);
      if (!v) return Status(ErrorCode::UnknownName, "unknown name " + n.name + at(n));
      return std::move(*v);
    }
    case Op::Group:
      return eval(*n.args[0], names);
    case Op::Call: {
      const Function* f = findFunction(n.name);
      if (!f) return Status(ErrorCode::UnknownFunction, "unknown function " + n.name + at(n));
      // Arguments are evaluated left to right before the call. Their number is not checked here,
      // so the tree must already hold between minArgs and maxArgs of them.
      std::vector<Value> args;
      args.reserve(n.args.size());
      for (const auto& arg : n.args) {
        Result<Value> v = eval(*arg, names);
        if (!v.ok()) return v;
        args.push_back(std::move(v).value());
      }
      return f->call(args);
    }
    case Op::Negate:
    case Op::Not: {
      Result<Value> v = eval(*n.args[0], names);
      if (!v.ok()) return v;
      return n.op == Op::Negate ? Value(-v->number()) : truth(!v->truthy());
    }
    case Op::And:
    case Op::Or: {
      Result<Value> left = eval(*n.args[0], names);
      if (!left.ok()) return left;
      // With 0 on the left AND is decided, and with 5 on the left OR is. The right side is then
      // not evaluated, so an unknown name or a division by zero there is not reported.
      bool decided = n.op == Op::And ? !left->truthy() : left->truthy();
      // Passing through truth turns a deciding 5 into 1.
      if (decided) return truth(left->truthy());
      Result<Value> right = eval(*n.args[1], names);
      if (!right.ok()) return right;
      return truth(right->truthy());
    }
    default:
      break;
  }

  Result<Value> left = eval(*n.args[0], names);
  if (!left.ok()) return left;
  Result<Value> right = eval(*n.args[1], names);
  if (!right.ok()) return right;
  const Value& a = *left;
  const Value& b = *right;
  switch (n.op) {
    case Op::Add:
      return Value(a.number() + b.number());
    case Op::Subtract:
      return Value(a.number() - b.number());
    case Op::Multiply:
      return Value(a.number() * b.number());
    case Op::Divide:
      if (b.number() == 0) return Status(ErrorCode::Arithmetic, "division by zero" + at(n));
      return Value(a.number() / b.number());
    case Op::Concat:
      return Value(a.text() + b.text());
    default:
      // Only comparisons get this far: the logical and unary operators returned earlier, and the
      // arithmetic ones have cases above.
      return truth(holds(n.op, compare(a, b)));
  }
}

}  // namespace

Result<Value> evaluate(const Expr& e, Resolver& names) {
  if (e.empty()) return Status(ErrorCode::Syntax, "empty expression");
  return eval(e.root(), names);
}

Result<bool> test(const Expr& e, Resolver& names) {
  Result<Value> v = evaluate(e, names);
  if (!v.ok()) return v.status();
  return v->truthy();
}

}  // namespace rt::expr
