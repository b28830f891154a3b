/*
 * Normalises names for keys and cuts or pads texts by characters, using byte offsets from cutPoint
 * so that a UTF-8 character is not split.
 */
#include "keoserv/codes.h"

#include "runtime/text.h"

namespace keoserv {

std::string nameKey(std::string_view name) {
  return rt::upper(rt::clip(name));
}

bool fits(std::string_view name, size_t width) {
  const std::string_view clipped = rt::clip(name);
  // The cut point reaches the end only when nothing had to be cut off.
  return rt::TextBase::cutPoint(clipped, width) == clipped.size();
}

std::string padded(std::string_view text, size_t chars) {
  const size_t cut = rt::TextBase::cutPoint(text, chars);
  std::string out(text.substr(0, cut));
  size_t count = 0;
  for (unsigned char c : out)
    if ((c & 0xC0) != 0x80) ++count;  // each character has one lead byte
  // Cannot go below zero, as the text was cut to `chars` first. "Año" is 4 bytes but 3 characters,
  // so padding to 5 adds 2 blanks.
  out.append(chars - count, ' ');
  return out;
}

std::string chars(std::string_view text, size_t first, size_t last) {
  if (first < 1 || last < first) return "";
  const std::string whole = padded(text, last);
  // chars("ABCD", 3, 5) pads to "ABCD " and drops the first 2 characters, giving "CD ".
  const size_t from = rt::TextBase::cutPoint(whole, first - 1);
  return whole.substr(from);
}

}  // namespace keoserv
