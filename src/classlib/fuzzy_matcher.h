// The fuzzy matcher: how well a text matches what the user typed, as a score from 0 (nothing
// alike) to 100 (the same text).
//
//   option 1  ignore case (ASCII and the Latin-1 letters of UTF-8: "ñ" matches "Ñ")
//   option 2  words in any order: both texts have their words sorted before they are
//             compared, so "Juan Perez" matches "Perez Juan" fully
//
// Scoring, after the options and with blanks around the texts ignored: equal texts score 100;
// an empty pattern matches anything (100) and nothing matches an empty text (0). Otherwise the
// better of: the pattern found inside the text, 50 + 49 x (pattern length / text length); and
// the edit similarity, 100 x (1 - edit distance / length of the longer), at most 99.
// Lengths count characters, not bytes. The module sets option 1 on and option 2 off at load.
#pragma once

#include <string_view>

namespace classlib {

class FuzzyMatcher {
 public:
  // Both options off.
  void init();
  void kill() { init(); }
  // Options are numbered 1 and 2; other numbers are ignored.
  void setOption(int option, bool on);
  bool option(int option) const;

  int match(std::string_view pattern, std::string_view text) const;

 private:
  bool ignoreCase_ = false;
  bool anyOrder_ = false;
};

}  // namespace classlib
