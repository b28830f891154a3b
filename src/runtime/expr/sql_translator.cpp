/*
 * Walks an expression tree from the leaves up and writes SQL for it, or answers nullopt as soon as
 * a part cannot be written. Each node becomes a Piece: a constant that still has no SQL, or SQL
 * text with its kind and a flag about trailing blanks. Constants stay values until they meet a
 * column, because the operator above decides whether they are written as number or text. Operators
 * and calls over constants alone go to the evaluator instead. condition() finally turns a piece
 * into something that can stand as a condition.
 */
#include "runtime/expr/sql_translator.h"

#include <vector>

#include "runtime/expr/evaluate.h"
#include "runtime/fold.h"
#include "runtime/text.h"

namespace rt::expr::detail {

namespace {

// Whatever is not listed comes out as ">=", so the operator must be a comparison; piece() asks
// isComparison() first.
const char* comparisonSymbol(Op op) {
  switch (op) {
    case Op::Equal:
      return " = ";
    case Op::NotEqual:
      return " <> ";
    case Op::Less:
      return " < ";
    case Op::Greater:
      return " > ";
    case Op::LessEqual:
      return " <= ";
    default:
      return " >= ";
  }
}

// Division would come out as "*", so arithmetic() refuses it beforehand. The blanks around the
// symbols matter: COL - (-5) is written "COL - -5", and without them "--" would start a comment.
const char* arithmeticSymbol(Op op) {
  switch (op) {
    case Op::Add:
      return " + ";
    case Op::Subtract:
      return " - ";
    default:
      return " * ";
  }
}

// Unknown passes both this test and isNumberLike(), so a column of untold kind is accepted in
// either role; a Condition passes neither.
bool isTextLike(const Piece& p) {
  return p.kind == Kind::Text || p.kind == Kind::Unknown;
}
bool isNumberLike(const Piece& p) {
  return p.kind == Kind::Number || p.kind == Kind::Unknown;
}

Piece sqlPiece(std::string sql, Kind kind, bool clipSafe = true) {
  Piece p;
  p.sql = std::move(sql);
  p.kind = kind;
  p.clipSafe = clipSafe;
  return p;
}

}  // namespace

// A plain column stays as it is, while COL & ' ' becomes RTRIM(COL || ' ').
std::string Translator::clipped(const Piece& p) {
  return p.clipSafe ? p.sql : "RTRIM(" + p.sql + ")";
}

std::optional<std::string> Translator::condition(const std::shared_ptr<const Node>& n) {
  std::optional<Piece> p = piece(n);
  if (!p) return std::nullopt;
  return asCondition(*p);
}

std::optional<std::string> Translator::asCondition(const Piece& p) {
  // Must come before the switch: a constant piece has no SQL and its kind is left at Unknown.
  if (p.constant) return p.value.truthy() ? "1 = 1" : "1 = 0";
  switch (p.kind) {
    case Kind::Condition:
      return p.sql;
    case Kind::Text:
      return clipped(p) + " <> " + literal_("");
    case Kind::Number:
      return p.sql + " <> 0";
    default:
      return std::nullopt;  // truth of a text and of a number differ
  }
}

// Evaluates the subtree with the names' values at this moment, so the SQL keeps them even if a
// variable changes later.
std::optional<Piece> Translator::fold(const std::shared_ptr<const Node>& n) {
  Result<Value> v = evaluate(Expr(n), names_);
  if (!v.ok()) return std::nullopt;  // the row-by-row evaluation reports the error
  Piece p;
  p.constant = true;
  p.value = std::move(v).value();
  return p;
}

std::optional<Piece> Translator::piece(const std::shared_ptr<const Node>& n) {
  switch (n->op) {
    case Op::Literal: {
      Piece p;
      p.constant = true;
      p.value = n->literal;
      return p;
    }
    case Op::Name:
      return name(*n);
    case Op::Group: {
      std::optional<Piece> inner = piece(n->args[0]);
      // Keeps the source's grouping in the SQL. A constant has no SQL yet and, once reduced to one
      // value, needs no parentheses.
      if (inner && !inner->constant) inner->sql = "(" + inner->sql + ")";
      return inner;
    }
    case Op::Not:
    case Op::And:
    case Op::Or:
      // Handled apart because the operands must become conditions, not values.
      return logical(n);
    default:
      break;
  }

  std::vector<Piece> args;
  // Stays true for a call without arguments, which is therefore folded; call() can rely on args[0]
  // being there.
  bool allConstant = true;
  for (const auto& arg : n->args) {
    std::optional<Piece> p = piece(arg);
    if (!p) return std::nullopt;
    allConstant = allConstant && p->constant;
    args.push_back(std::move(*p));
  }
  // Has to precede the operator rules: 10 / 4 or SUB over a literal is computed here, though over
  // a column both are refused below.
  if (allConstant) return fold(n);

  switch (n->op) {
    case Op::Call:
      return call(*n, std::move(args));
    case Op::Negate: {
      if (!isNumberLike(args[0])) return std::nullopt;
      // The parser lets only a primary or another sign follow a sign, so precedence asks for no
      // parentheses. "- -A" gives "-A" for the inner sign and "-(-A)" for the outer.
      const std::string& sql = args[0].sql;
      // "--" would start an SQL comment.
      return sqlPiece(sql.front() == '-' ? "-(" + sql + ")" : "-" + sql, Kind::Number);
    }
    case Op::Concat:
      return concat(args[0], args[1]);
    default:
      if (isComparison(n->op)) return comparison(*n, args[0], args[1]);
      return arithmetic(*n, args[0], args[1]);
  }
}

std::optional<Piece> Translator::name(const Node& n) {
  // Both questions are asked even for a column: the column supplies the SQL, the value only its
  // kind. A name with a value but no column becomes a constant.
  std::optional<std::string> column = names_.sqlColumn(n.name);
  std::optional<Value> value = names_.value(n.name);
  if (column) {
    // The buffer's value tells whether the column holds texts or numbers.
    Kind kind = !value ? Kind::Unknown : value->isNumber() ? Kind::Number : Kind::Text;
    return sqlPiece(*column, kind);
  }
  if (!value) return std::nullopt;
  Piece p;
  p.constant = true;
  p.value = std::move(*value);
  return p;
}

std::optional<Piece> Translator::call(const Node& n, std::vector<Piece> args) {
  bool textFunction =
      n.name == "UPPER" || n.name == "LOWER" || n.name == "CLIP" || n.name == "FOLD";
  if (!textFunction || !isTextLike(args[0])) return std::nullopt;
  const Piece& arg = args[0];
  if (n.name == "CLIP") return sqlPiece("RTRIM(" + arg.sql + ")", Kind::Text);
  // The database folds as the runtime does (a function of every connection; see db/fold.h).
  if (n.name == "FOLD")
    return sqlPiece(std::string(kFoldSqlFunction) + "(" + arg.sql + ")", Kind::Text, arg.clipSafe);
  // Changing case neither adds nor removes trailing blanks, so the argument's flag carries over.
  return sqlPiece(n.name + "(" + arg.sql + ")", Kind::Text, arg.clipSafe);
}

std::optional<Piece> Translator::arithmetic(const Node& n, const Piece& left, const Piece& right) {
  // SQL divides whole numbers without a fraction and gives NULL for a zero divisor.
  if (n.op == Op::Divide) return std::nullopt;
  auto operand = [](const Piece& p) -> std::optional<std::string> {
    // A constant text counts by its leading number: COL + '12abc' becomes "COL + 12".
    if (p.constant) return numberText(p.value.number());
    if (!isNumberLike(p)) return std::nullopt;  // a text column's leading number is not SQL's
    return p.sql;
  };
  std::optional<std::string> a = operand(left);
  std::optional<std::string> b = operand(right);
  if (!a || !b) return std::nullopt;
  return sqlPiece(*a + arithmeticSymbol(n.op) + *b, Kind::Number);
}

std::optional<Piece> Translator::concat(const Piece& left, const Piece& right) {
  struct Part {
    std::string sql;
    bool clipSafe;
  };
  auto operand = [&](const Piece& p) -> std::optional<Part> {
    if (p.constant) {
      std::string text = p.value.text();  // exact: blanks inside a concatenation count
      // A literal such as 'x ' keeps its blank here and marks the result, so that a later
      // comparison wraps the whole concatenation in RTRIM.
      bool clipSafe = clip(text).size() == text.size();
      return Part{literal_(text), clipSafe};
    }
    if (!isTextLike(p)) return std::nullopt;  // SQL writes numbers differently ("5.0")
    return Part{p.sql, p.clipSafe};
  };
  std::optional<Part> a = operand(left);
  std::optional<Part> b = operand(right);
  if (!a || !b) return std::nullopt;
  // Both flags count: when the right text is empty at run time, the left one's trailing blanks end
  // the result.
  return sqlPiece(a->sql + " || " + b->sql, Kind::Text, a->clipSafe && b->clipSafe);
}

std::optional<Piece> Translator::comparison(const Node& n, const Piece& left, const Piece& right) {
  // The result of a comparison is not used as a value in SQL: (A = 1) = 1 is left to the
  // evaluator.
  if (left.kind == Kind::Condition || right.kind == Kind::Condition) return std::nullopt;

  // Decide, as the evaluator does for every row, whether the two sides compare as numbers.
  auto kindOf = [](const Piece& p) {
    // A constant's kind field is not filled in, so the value itself is asked.
    if (p.constant) return p.value.isNumber() ? Kind::Number : Kind::Text;
    return p.kind;
  };
  Kind a = kindOf(left);
  Kind b = kindOf(right);
  bool numeric;
  if (a == Kind::Unknown || b == Kind::Unknown) {
    // With one side unknown the other decides: against 5 the comparison is numeric, against 'A' or
    // another unknown column it is textual.
    numeric = a == Kind::Number || b == Kind::Number;
  } else if (a == b) {
    numeric = a == Kind::Number;
  } else {
    // A number against a text: numerically only when the text is numeric, which is known
    // only for a literal. A number column against a non-numeric literal compares the number's
    // text, which SQL does not write the same way.
    const Piece& text = a == Kind::Text ? left : right;
    // For a number column, COL > '5' goes on as "COL > 5" and COL > 'abc' is refused. A text
    // column against 5 is refused too, since its content varies by row.
    if (!text.constant || !isNumericText(text.value.text())) return std::nullopt;
    numeric = true;
  }

  auto operand = [&](const Piece& p) {
    if (p.constant) {
      // The constant takes the form the comparison needs: ' 5 ' against a number column is written
      // 5.
      return numeric ? numberText(p.value.number()) : literal_(clip(p.value.text()));
    }
    return numeric ? p.sql : clipped(p);
  };
  return sqlPiece(operand(left) + comparisonSymbol(n.op) + operand(right), Kind::Condition);
}

// Both operands must translate, even under AND. Splitting an AND chain so that one half can still
// reach the query is done by splitAnd(), before this runs.
std::optional<Piece> Translator::logical(const std::shared_ptr<const Node>& n) {
  std::vector<Piece> args;
  bool allConstant = true;
  for (const auto& arg : n->args) {
    std::optional<Piece> p = piece(arg);
    if (!p) return std::nullopt;
    allConstant = allConstant && p->constant;
    args.push_back(std::move(*p));
  }
  if (allConstant) return fold(n);

  std::optional<std::string> a = asCondition(args[0]);
  if (!a) return std::nullopt;
  if (n->op == Op::Not) {
    bool grouped = n->args[0]->op == Op::Group;
    // A group brings its own parentheses: NOT (A = 1) is not doubled, while NOT A = 1 becomes "NOT
    // (A = 1)".
    return sqlPiece(grouped ? "NOT " + *a : "NOT (" + *a + ")", Kind::Condition);
  }
  std::optional<std::string> b = asCondition(args[1]);
  if (!b) return std::nullopt;
  // The parser places an OR under an AND only inside a Group, which has already written its
  // parentheses, so the two texts can be joined as they are.
  return sqlPiece(*a + (n->op == Op::And ? " AND " : " OR ") + *b, Kind::Condition);
}

}  // namespace rt::expr::detail
