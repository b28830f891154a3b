/*
 * Rates two texts from 0 to 100 by normalising both in the same way and comparing them as code
 * points. The steps run in a fixed order: trim, fold case, sort words, settle the equal and empty
 * cases, then decode and measure. The two option flags are the only state, and match reads them
 * without changing them, so they must be set before it is called.
 */
#include "classlib/fuzzy_matcher.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/text.h"

namespace classlib {

namespace {

// UTF-8 to code points; a byte that does not start a valid sequence counts as one character.
std::u32string codePoints(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(b);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

// Joining with single blanks also evens out runs of blanks: "b  a" becomes "a b".
std::string sortedWords(std::string_view s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) words.emplace_back(s.substr(start, i - start));
  }
  std::sort(words.begin(), words.end());
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string_view trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Levenshtein distance in a single row: row[j] is the distance from the first i characters of a to
// the first j of b, and diagonal keeps what row[j - 1] held before this pass overwrote it.
size_t editDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

void FuzzyMatcher::init() {
  ignoreCase_ = false;
  anyOrder_ = false;
}

void FuzzyMatcher::setOption(int option, bool on) {
  if (option == 1) ignoreCase_ = on;
  if (option == 2) anyOrder_ = on;
}

bool FuzzyMatcher::option(int option) const {
  return option == 1 ? ignoreCase_ : option == 2 ? anyOrder_ : false;
}

int FuzzyMatcher::match(std::string_view pattern, std::string_view text) const {
  std::string p(trimmed(pattern)), t(trimmed(text));
  if (ignoreCase_) {
    p = rt::upper(p);
    t = rt::upper(t);
  }
  // Case is folded before this sort because the order goes by bytes: unfolded, "b A" and "B a"
  // would become "A b" and "B a".
  if (anyOrder_) {
    p = sortedWords(p);
    t = sortedWords(t);
  }
  if (p == t || p.empty()) return 100;
  if (t.empty()) return 0;
  const std::u32string a = codePoints(p), b = codePoints(t);
  int score = 0;
  // "casa" in "casa blanca" gives 50 + 49 * 4 / 11 = 67, against an edit similarity of 100 * (11 -
  // 7) / 11 = 36.
  if (b.find(a) != std::u32string::npos) score = 50 + static_cast<int>(49 * a.size() / b.size());
  // Not zero here, as the empty cases have returned; the distance cannot exceed it either, so the
  // unsigned subtraction does not wrap.
  const size_t longer = std::max(a.size(), b.size());
  const int similarity =
      std::min(99, static_cast<int>(100 * (longer - editDistance(a, b)) / longer));
  return std::max(score, similarity);
}

}  // namespace classlib
