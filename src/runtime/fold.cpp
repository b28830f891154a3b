/*
 * Reduces UTF-8 text to plain lower-case letters: A to Z by arithmetic, accented letters through a
 * table built once on first use. Anything else is copied unchanged.
 */
#include "runtime/fold.h"

namespace rt {

const std::vector<std::pair<std::string, std::string>>& foldedCharacters() {
  static const std::vector<std::pair<std::string, std::string>> table = [] {
    std::vector<std::pair<std::string, std::string>> t;
    auto add = [&t](std::string_view letters, const char* plain) {
      // `letters` is UTF-8: every character of it here takes two bytes.
      for (size_t i = 0; i + 1 < letters.size(); i += 2)
        t.emplace_back(std::string(letters.substr(i, 2)), plain);
    };
    add("áàâäãåÁÀÂÄÃÅ", "a");
    add("éèêëÉÈÊË", "e");
    add("íìîïÍÌÎÏ", "i");
    add("óòôöõÓÒÔÖÕ", "o");
    add("úùûüÚÙÛÜ", "u");
    add("ýÿÝ", "y");
    add("çÇ", "c");
    // In byte order "~" follows the lower-case letters, so the folded letter sorts after "nz" and
    // before "o".
    add("ñÑ", "n~");
    return t;
  }();
  return table;
}

std::string fold(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size();) {
    // Plain char may be signed, and the comparison with 0xC3 would then fail.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
      ++i;
      continue;
    }
    // Every letter folded here is two bytes in UTF-8, led by 0xC3.
    if (c == 0xC3 && i + 1 < text.size()) {
      const std::string_view two = text.substr(i, 2);
      bool done = false;
      for (const auto& [from, to] : foldedCharacters())
        if (from == two) {
          out += to;
          done = true;
          break;
        }
      if (done) {
        i += 2;
        continue;
      }
    }
    // A pair that is not in the table, such as "ß", passes through one byte per round; its second
    // byte matches neither branch above.
    out += static_cast<char>(c);
    ++i;
  }
  return out;
}

}  // namespace rt
