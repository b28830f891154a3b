/*
 * Writes a text as a quoted SQL literal, cutting at the zero byte before clipping blanks: O'Neil
 * gives 'O''Neil'.
 */
#include "db/literal.h"

#include "runtime/text.h"

namespace db {

std::string sqlLiteral(std::string_view value) {
  if (auto nul = value.find('\0'); nul != std::string_view::npos) value = value.substr(0, nul);
  value = rt::clip(value);
  std::string out;
  out.reserve(value.size() + 2);
  out += '\'';
  for (char c : value) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

}  // namespace db
