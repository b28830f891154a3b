#include "runtime/text.h"

namespace rt {
namespace {

// In UTF-8 the Latin-1 letters U+00C0..U+00FE are 0xC3 followed by 0x80..0xBE; a capital and
// its small letter differ by 0x20 in that second byte. × (0x97) and ÷ (0xB7) are not letters,
// and ß (0x9F) and ÿ (0xBF) have no partner in the range, so they stay as they are.
constexpr unsigned char kLatin1Lead = 0xC3;
constexpr unsigned char kCaseShift = 0x20;

bool isLatin1Capital(unsigned char second) {
  return second >= 0x80 && second <= 0x9E && second != 0x97;
}
bool isLatin1Small(unsigned char second) {
  return second >= 0xA0 && second <= 0xBE && second != 0xB7;
}

template <bool ToUpper>
std::string mapCase(std::string_view s) {
  std::string r(s);
  for (size_t i = 0; i < r.size(); ++i) {
    auto c = static_cast<unsigned char>(r[i]);
    if (c < 0x80) {
      if (ToUpper && c >= 'a' && c <= 'z') r[i] = static_cast<char>(c - kCaseShift);
      if (!ToUpper && c >= 'A' && c <= 'Z') r[i] = static_cast<char>(c + kCaseShift);
    } else if (c == kLatin1Lead && i + 1 < r.size()) {
      auto second = static_cast<unsigned char>(r[i + 1]);
      if (ToUpper && isLatin1Small(second)) r[i + 1] = static_cast<char>(second - kCaseShift);
      if (!ToUpper && isLatin1Capital(second)) r[i + 1] = static_cast<char>(second + kCaseShift);
      ++i;  // the second byte is done
    }
  }
  return r;
}

}  // namespace

std::string_view clip(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return s.substr(0, n);
}

std::string upper(std::string_view s) {
  return mapCase<true>(s);
}
std::string lower(std::string_view s) {
  return mapCase<false>(s);
}

std::strong_ordering compareText(std::string_view a, std::string_view b) {
  // Byte order of UTF-8 is the order of the code points.
  const int c = clip(a).compare(clip(b));
  return c < 0 ? std::strong_ordering::less
               : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

bool equalText(std::string_view a, std::string_view b) {
  return clip(a) == clip(b);
}

size_t TextBase::cutPoint(std::string_view s, size_t width) {
  s = s.substr(0, s.find('\0'));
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

}  // namespace rt
