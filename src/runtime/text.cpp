#include "runtime/text.h"

#include <algorithm>
#include <cctype>

namespace rt {

std::string_view clip(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return s.substr(0, n);
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::strong_ordering compareText(std::string_view a, std::string_view b) {
  a = clip(a);
  b = clip(b);
  int c = a.compare(b);
  return c < 0 ? std::strong_ordering::less
               : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

size_t TextBase::cutPoint(std::string_view s, size_t width) {
  if (s.size() <= width) return s.size();  // fewer bytes than allowed characters: all fit
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Continuation bytes (10xxxxxx) belong to the character before them.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == width) return i;
      ++chars;
    }
  }
  return s.size();
}

bool equalText(std::string_view a, std::string_view b) { return clip(a) == clip(b); }

}  // namespace rt
