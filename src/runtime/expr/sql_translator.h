// The translation of expressions into SQL shared by filters (sql.cpp) and order expressions
// (order.cpp). Not for use outside the evaluator.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/expr/ast.h"
#include "runtime/expr/resolver.h"
#include "runtime/expr/sql.h"

namespace rt::expr::detail {

// What kind of SQL value a translated piece is: a text or number column, a column whose kind
// the resolver did not tell (its value is unknown), or a condition.
enum class Kind { Text, Number, Unknown, Condition };

struct Piece {
  bool constant = false;  // no column involved: `value` holds the result, `sql` is empty
  Value value;
  std::string sql;
  Kind kind = Kind::Unknown;
  bool clipSafe = true;  // the SQL value cannot end in blanks
};

class Translator {
 public:
  Translator(Resolver& names, const LiteralFn& literal) : names_(names), literal_(literal) {}

  // The node as an SQL condition.
  std::optional<std::string> condition(const std::shared_ptr<const Node>& n);
  // The node as a value; nullopt when it does not translate.
  std::optional<Piece> piece(const std::shared_ptr<const Node>& n);
  // A text piece with RTRIM() around it unless it cannot end in blanks.
  static std::string clipped(const Piece& p);

 private:
  std::optional<std::string> asCondition(const Piece& p);
  std::optional<Piece> name(const Node& n);
  std::optional<Piece> call(const Node& n, std::vector<Piece> args);
  std::optional<Piece> arithmetic(const Node& n, const Piece& left, const Piece& right);
  std::optional<Piece> concat(const Piece& left, const Piece& right);
  std::optional<Piece> comparison(const Node& n, const Piece& left, const Piece& right);
  std::optional<Piece> logical(const std::shared_ptr<const Node>& n);
  std::optional<Piece> fold(const std::shared_ptr<const Node>& n);

  Resolver& names_;
  const LiteralFn& literal_;
};

}  // namespace rt::expr::detail
