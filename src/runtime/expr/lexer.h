// Splits an expression text into tokens. Used by the parser only.
#pragma once

#include <string>
#include <string_view>

namespace rt::expr {

enum class Token {
  End,
  Number,
  String,
  Name,  // a name in capitals; '.' between table and column is read as ':'
  And,
  Or,
  Not,
  Plus,
  Minus,
  Star,
  Slash,
  Ampersand,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  LeftParen,
  RightParen,
  Comma,
  Invalid,  // a character the language does not use, or a text without its closing quote
};

struct Lexeme {
  Token token = Token::End;
  std::string text;  // the name in capitals, the text of a string literal, the source otherwise
  double number = 0;
  size_t offset = 0;  // byte offset in the source
};

class Lexer {
 public:
  explicit Lexer(std::string_view source) : source_(source) {}
  Lexeme next();
  // 1-based character position of a byte offset, for messages.
  size_t position(size_t offset) const;

 private:
  Lexeme name(size_t start);
  Lexeme number(size_t start);
  Lexeme string(size_t start);

  std::string_view source_;
  size_t at_ = 0;
};

}  // namespace rt::expr
