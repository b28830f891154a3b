/*
 * Cuts an expression's source into lexemes, one for each call of next. next skips blanks, looks at
 * the first character and either hands over to name, number or string or takes a symbol itself.
 * All of them move the shared at_ past what they read, and the lexeme keeps the byte offset where
 * it began, which position turns into a character number for messages. Bad input comes back as an
 * Invalid token rather than as an exception, and at the end of the source every further call gives
 * End.
 */
#include "runtime/expr/lexer.h"

#include <charconv>

#include "runtime/text.h"

namespace rt::expr {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

size_t Lexer::position(size_t offset) const {
  size_t chars = 0;
  for (size_t i = 0; i < offset && i < source_.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. In "é = 1" the
    // equals sign is at byte offset 3, but two characters precede it, so the result is 3.
    if ((static_cast<unsigned char>(source_[i]) & 0xC0) != 0x80) ++chars;
  }
  return chars + 1;
}

Lexeme Lexer::next() {
  while (at_ < source_.size() && isBlank(source_[at_])) ++at_;
  size_t start = at_;
  if (at_ >= source_.size()) return {Token::End, "", 0, start};
  char c = source_[at_];
  if (isLetter(c)) return name(start);
  // A point starts a number only when a digit follows: .5 is a number, while a lone point falls
  // through to Invalid.
  if (isDigit(c) || (c == '.' && at_ + 1 < source_.size() && isDigit(source_[at_ + 1]))) {
    return number(start);
  }
  if (c == '\'') return string(start);

  auto symbol = [&](Token t, size_t length) {
    at_ += length;
    return Lexeme{t, std::string(source_.substr(start, length)), 0, start};
  };
  char following = at_ + 1 < source_.size() ? source_[at_ + 1] : '\0';
  switch (c) {
    case '+':
      return symbol(Token::Plus, 1);
    case '-':
      return symbol(Token::Minus, 1);
    case '*':
      return symbol(Token::Star, 1);
    case '/':
      return symbol(Token::Slash, 1);
    case '&':
      return symbol(Token::Ampersand, 1);
    case '=':
      return symbol(Token::Equal, 1);
    case '(':
      return symbol(Token::LeftParen, 1);
    case ')':
      return symbol(Token::RightParen, 1);
    case ',':
      return symbol(Token::Comma, 1);
    case '<':
      // The two-character operators are tested first; otherwise <> would come out as Less followed
      // by Greater.
      if (following == '>') return symbol(Token::NotEqual, 2);
      if (following == '=') return symbol(Token::LessEqual, 2);
      return symbol(Token::Less, 1);
    case '>':
      if (following == '=') return symbol(Token::GreaterEqual, 2);
      return symbol(Token::Greater, 1);
    default: {
      // One whole UTF-8 character, so that the message shows it as typed.
      size_t length = 1;
      while (at_ + length < source_.size() &&
             (static_cast<unsigned char>(source_[at_ + length]) & 0xC0) == 0x80) {
        ++length;
      }
      return symbol(Token::Invalid, length);
    }
  }
}

Lexeme Lexer::name(size_t start) {
  std::string text;
  while (at_ < source_.size()) {
    char c = source_[at_];
    if (isLetter(c) || isDigit(c) || c == ':') {
      text += c;
    } else if (c == '.' && at_ + 1 < source_.size() && isLetter(source_[at_ + 1])) {
      text += ':';  // RQUZ.IDTERCERO, as SQL writes it, is the field RQUZ:IDTERCERO
    } else {
      break;
    }
    ++at_;
  }
  text = upper(text);
  Token token = Token::Name;
  // Keywords are compared after capitalising and against the whole name, so "and" is the operator
  // while ANDES stays a name.
  if (text == "AND") token = Token::And;
  if (text == "OR") token = Token::Or;
  if (text == "NOT") token = Token::Not;
  return {token, text, 0, start};
}

Lexeme Lexer::number(size_t start) {
  while (at_ < source_.size() && isDigit(source_[at_])) ++at_;
  if (at_ < source_.size() && source_[at_] == '.') {
    ++at_;
    while (at_ < source_.size() && isDigit(source_[at_])) ++at_;
  }
  std::string text(source_.substr(start, at_ - start));
  // from_chars wants a digit on each side of the point.
  std::string digits = text.front() == '.' ? "0" + text : text;
  if (digits.back() == '.') digits.pop_back();
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return {Token::Number, text, value, start};
}

// Reads the text after the opening quote. For 'it''s' the first inner quote is followed by
// another, so one quote is added and both are skipped; the last quote has none after it and ends
// the text, giving it's.
Lexeme Lexer::string(size_t start) {
  std::string text;
  ++at_;  // opening quote
  while (at_ < source_.size()) {
    char c = source_[at_++];
    if (c != '\'') {
      text += c;
    } else if (at_ < source_.size() && source_[at_] == '\'') {
      text += '\'';  // '' stands for one quote
      ++at_;
    } else {
      return {Token::String, text, 0, start};
    }
  }
  // Here the text is a message instead of source, and the offset points at the opening quote.
  return {Token::Invalid, "unterminated text", 0, start};
}

}  // namespace rt::expr
