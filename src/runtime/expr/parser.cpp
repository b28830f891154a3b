/*
 * Turns expression text into a tree of shared, read-only nodes, looking one token ahead. A Parser
 * serves one text: its constructor loads the first token, then either expression() or order()
 * consumes tokens up to End. The level functions call down from OR, the loosest, to primary(),
 * which comes back to orLevel() for parentheses and, through call(), for arguments. A null node
 * means failure; the reason then sits in error_, which the two entry points return as the status.
 */
#include "runtime/expr/parser.h"

#include <memory>
#include <optional>

#include "runtime/expr/functions.h"
#include "runtime/expr/lexer.h"
#include "runtime/expr/order.h"

namespace rt::expr {

namespace {

using NodePtr = std::shared_ptr<const Node>;

// Recursive descent, one function per precedence level. The first error is kept and every
// level returns nullptr after it, so the message names the first thing that went wrong.
class Parser {
 public:
  explicit Parser(std::string_view source) : lexer_(source) { advance(); }

  Result<Expr> expression() {
    NodePtr root = orLevel();
    // The levels stop quietly at a token they do not know, so leftover text is only noticed here:
    // "(1))" yields a full tree for "(1)" and fails on the second ")".
    if (root && current_.token != Token::End) root = unexpected();
    if (!root) return error_;
    return Expr(root);
  }

  Result<Order> order() {
    Order terms;
    // An empty text is a valid order with no terms. A trailing comma is not: after a comma the
    // loop goes round again and demands another expression.
    if (current_.token == Token::End) return terms;
    while (true) {
      OrderTerm term;
      // A leading sign is the direction of the whole term and is consumed before the expression is
      // read: "-a + b" sorts by a + b descending, while "-(-a)" sorts by the negated a descending.
      if (current_.token == Token::Plus || current_.token == Token::Minus) {
        term.descending = current_.token == Token::Minus;
        advance();
      }
      NodePtr e = orLevel();
      if (!e) return error_;
      term.expr = Expr(e);
      terms.push_back(std::move(term));
      if (current_.token == Token::End) return terms;
      if (current_.token != Token::Comma) {
        // Called for its effect on error_; the null node it returns is not needed here.
        unexpected();
        return error_;
      }
      advance();
    }
  }

 private:
  void advance() { current_ = lexer_.next(); }
  size_t position() const { return lexer_.position(current_.offset); }

  // Returns the null node so that a level can record the error and give up in one statement.
  NodePtr fail(const std::string& message) {
    if (error_.ok()) error_ = Status(ErrorCode::Syntax, message);
    return nullptr;
  }

  NodePtr unexpected() {
    std::string at = " at " + std::to_string(position());
    if (current_.token == Token::End) return fail("unexpected end of expression" + at);
    // The test depends on the exact wording the lexeme carries in its text. If the two drift
    // apart, the general message below quotes that wording as if it were source text.
    if (current_.token == Token::Invalid && current_.text == "unterminated text") {
      return fail("text without closing quote" + at);
    }
    return fail("unexpected '" + current_.text + "'" + at);
  }

  static NodePtr make(Op op, size_t position, std::vector<NodePtr> args) {
    auto n = std::make_shared<Node>();
    n->op = op;
    n->position = position;
    n->args = std::move(args);
    return n;
  }

  // Left-associative binary level: operand (op operand)*.
  template <class Next, class Pick>
  NodePtr binary(Next next, Pick pick) {
    // "1 - 2 - 3" first makes Subtract(1, 2) and then Subtract(that, 3). A long chain runs in this
    // loop, so it adds nothing to depth_.
    NodePtr left = (this->*next)();
    while (left) {
      std::optional<Op> op = pick(current_.token);
      if (!op) break;
      // Read before advance(), so the node points at its operator and not at the right operand.
      size_t at = position();
      advance();
      NodePtr right = (this->*next)();
      if (!right) return nullptr;
      left = make(*op, at, {left, right});
    }
    return left;
  }

  // Parentheses, calls and runs of NOT or signs nest the descent; beyond any real filter's depth
  // the text is refused before it exhausts the stack.
  static constexpr int kMaxDepth = 200;
  // Counts one level of nesting for as long as it lives, so depth_ falls again on each return
  // path, errors included. A copy would decrement without having incremented, hence no copying.
  class Nested {
   public:
    explicit Nested(Parser& p) : p_(p) { ++p_.depth_; }
    ~Nested() { --p_.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    bool tooDeep() const {
      if (p_.depth_ <= kMaxDepth) return false;
      p_.fail("expression nested too deeply at " + std::to_string(p_.position()));
      return true;
    }

   private:
    Parser& p_;
  };

  // The level where parentheses and arguments re-enter the grammar, so the depth is counted here.
  // The outermost call is level 1: 199 nested parentheses pass and the 200th is refused.
  NodePtr orLevel() {
    const Nested nested(*this);
    if (nested.tooDeep()) return nullptr;
    return binary(&Parser::andLevel,
                  [](Token t) { return t == Token::Or ? std::optional(Op::Or) : std::nullopt; });
  }

  NodePtr andLevel() {
    return binary(&Parser::notLevel,
                  [](Token t) { return t == Token::And ? std::optional(Op::And) : std::nullopt; });
  }

  // NOT takes a whole comparison as its operand: "NOT a = b" is NOT (a = b). Repeated NOTs recurse
  // here without passing orLevel(), so they count their own depth.
  NodePtr notLevel() {
    if (current_.token != Token::Not) return comparison();
    const Nested nested(*this);
    if (nested.tooDeep()) return nullptr;
    size_t at = position();
    advance();
    NodePtr operand = notLevel();
    return operand ? make(Op::Not, at, {operand}) : nullptr;
  }

  // Comparisons chain to the left like the other binary levels: "1 < 2 < 3" compares the result of
  // 1 < 2 with 3.
  NodePtr comparison() {
    return binary(&Parser::concatenation, [](Token t) -> std::optional<Op> {
      switch (t) {
        case Token::Equal:
          return Op::Equal;
        case Token::NotEqual:
          return Op::NotEqual;
        case Token::Less:
          return Op::Less;
        case Token::Greater:
          return Op::Greater;
        case Token::LessEqual:
          return Op::LessEqual;
        case Token::GreaterEqual:
          return Op::GreaterEqual;
        default:
          return std::nullopt;
      }
    });
  }

  NodePtr concatenation() {
    return binary(&Parser::additive, [](Token t) {
      return t == Token::Ampersand ? std::optional(Op::Concat) : std::nullopt;
    });
  }

  NodePtr additive() {
    return binary(&Parser::multiplicative, [](Token t) -> std::optional<Op> {
      if (t == Token::Plus) return Op::Add;
      if (t == Token::Minus) return Op::Subtract;
      return std::nullopt;
    });
  }

  NodePtr multiplicative() {
    return binary(&Parser::unary, [](Token t) -> std::optional<Op> {
      if (t == Token::Star) return Op::Multiply;
      if (t == Token::Slash) return Op::Divide;
      return std::nullopt;
    });
  }

  // A sign binds tighter than the binary operators: "-2 * 3" is (-2) * 3, and "2 * -3" needs no
  // parentheses. A plus is checked for an operand but leaves no node.
  NodePtr unary() {
    if (current_.token != Token::Minus && current_.token != Token::Plus) return primary();
    const Nested nested(*this);
    if (nested.tooDeep()) return nullptr;
    bool negate = current_.token == Token::Minus;
    size_t at = position();
    advance();
    NodePtr operand = unary();
    if (!operand || !negate) return operand;
    return make(Op::Negate, at, {operand});
  }

  NodePtr primary() {
    size_t at = position();
    switch (current_.token) {
      case Token::Number:
      case Token::String: {
        auto n = std::make_shared<Node>();
        n->op = Op::Literal;
        n->position = at;
        // The text is moved out before advance() replaces current_.
        n->literal = current_.token == Token::Number ? Value(current_.number)
                                                     : Value(std::move(current_.text));
        advance();
        return n;
      }
      case Token::Name: {
        // Whether this is a plain name or a call shows only in the next token, so the name is
        // saved before advancing.
        std::string name = std::move(current_.text);
        advance();
        if (current_.token == Token::LeftParen) return call(std::move(name), at);
        auto n = std::make_shared<Node>();
        n->op = Op::Name;
        n->position = at;
        n->name = std::move(name);
        return n;
      }
      case Token::LeftParen: {
        advance();
        NodePtr inner = orLevel();
        if (!inner) return nullptr;
        if (current_.token != Token::RightParen) return unexpected();
        advance();
        // Parentheses stay in the tree as a Group node; the SQL translator writes them back from
        // it.
        return make(Op::Group, at, {inner});
      }
      // A missing operand also ends here: "1 +" reports an unexpected end of expression.
      default:
        return unexpected();
    }
  }

  // After the name, at "(". Functions the language does not have parse, and fail when
  // evaluated; the argument count of known ones is checked here.
  NodePtr call(std::string name, size_t at) {
    advance();
    std::vector<NodePtr> args;
    // "F()" skips the loop. After a comma another argument is required, so "F(1,)" fails at the
    // ")".
    if (current_.token != Token::RightParen) {
      while (true) {
        NodePtr arg = orLevel();
        if (!arg) return nullptr;
        args.push_back(arg);
        if (current_.token == Token::Comma) {
          advance();
          continue;
        }
        if (current_.token != Token::RightParen) return unexpected();
        break;
      }
    }
    advance();
    // Checked after the closing parenthesis, so a syntax error inside the arguments is reported
    // first. The message gives the position of the name.
    if (const Function* f = findFunction(name)) {
      if (args.size() < f->minArgs || args.size() > f->maxArgs) {
        return fail("wrong number of arguments for " + name + " at " + std::to_string(at));
      }
    }
    auto n = std::make_shared<Node>();
    n->op = Op::Call;
    n->position = at;
    n->name = std::move(name);
    n->args = std::move(args);
    return n;
  }

  Lexer lexer_;
  Lexeme current_;
  Status error_;
  // Number of Nested objects now alive.
  int depth_ = 0;
};

}  // namespace

Result<Expr> parse(std::string_view text) {
  return Parser(text).expression();
}

Result<Order> parseOrder(std::string_view text) {
  return Parser(text).order();
}

}  // namespace rt::expr
