// Fixed-width texts: a Text<N> keeps at most N characters. Assigning a longer value cuts it;
// comparisons ignore trailing blanks, so "1" and "1   " are the same code and a blank sorts
// below "1". Texts are UTF-8; a width counts characters, not bytes. The system holds texts with
// a terminating zero, so a text ends at its first NUL byte.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Trailing blanks removed (the system's "clip").
std::string_view clip(std::string_view s);
// Case mapping of ASCII letters and of the Latin-1 letters of UTF-8 (á é í ó ú ü ñ and the rest
// of U+00E0..U+00FE, except ÷ and ×); every other byte is copied as it is. Independent of the
// C locale, so a program that sets one cannot break UTF-8 texts.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// Compares two texts as the system does: trailing blanks do not count.
std::strong_ordering compareText(std::string_view a, std::string_view b);
bool equalText(std::string_view a, std::string_view b);

// The part every Text<N> shares, so that generic code (the table layer, the expression
// evaluator, the screen) can read and assign a text whatever its width.
class TextBase {
 public:
  const std::string& str() const { return value_; }
  std::string_view view() const { return value_; }
  const char* c_str() const { return value_.c_str(); }
  std::string_view clipped() const { return clip(value_); }
  bool blank() const { return clipped().empty(); }
  size_t size() const { return value_.size(); }
  operator std::string_view() const { return value_; }

  // Stores at most `width` characters of s (UTF-8 characters, not bytes; a character is
  // never split). Whatever follows a NUL byte in s is not part of the text.
  void assign(std::string_view s, size_t width) { value_.assign(s.substr(0, cutPoint(s, width))); }
  // Byte length of the first `width` characters of s, stopping at a NUL byte.
  static size_t cutPoint(std::string_view s, size_t width);
  void clear() { value_.clear(); }
  // The stored characters, for drivers that fill a text in place; whoever writes through it
  // keeps the text within its width.
  std::string& raw() { return value_; }

 protected:
  std::string value_;
};

template <size_t N>
class Text : public TextBase {
 public:
  static constexpr size_t width = N;
  Text() = default;
  Text(std::string_view s) { assign(s, N); }      // NOLINT: texts convert like the system's
  Text(const char* s) { assign(s ? s : "", N); }  // NOLINT
  Text(const std::string& s) { assign(s, N); }    // NOLINT
  template <size_t M>
  Text(const Text<M>& o) {  // NOLINT
    assign(o.view(), N);
  }

  Text& operator=(std::string_view s) {
    assign(s, N);
    return *this;
  }
  Text& operator=(const char* s) { return *this = std::string_view(s ? s : ""); }
  Text& operator=(const std::string& s) { return *this = std::string_view(s); }
  template <size_t M>
  Text& operator=(const Text<M>& o) {
    return *this = o.view();
  }
  Text(const Text&) = default;
  Text& operator=(const Text&) = default;

  // Upper- and lower-cased copies of the text.
  Text upper() const { return Text(rt::upper(value_)); }
  Text lower() const { return Text(rt::lower(value_)); }
};

inline bool operator==(const TextBase& a, const TextBase& b) {
  return equalText(a.view(), b.view());
}
inline bool operator==(const TextBase& a, std::string_view b) {
  return equalText(a.view(), b);
}
inline bool operator==(const TextBase& a, const char* b) {
  return equalText(a.view(), b);
}
inline std::strong_ordering operator<=>(const TextBase& a, const TextBase& b) {
  return compareText(a.view(), b.view());
}
inline std::strong_ordering operator<=>(const TextBase& a, std::string_view b) {
  return compareText(a.view(), b);
}
inline std::strong_ordering operator<=>(const TextBase& a, const char* b) {
  return compareText(a.view(), b);
}
inline std::string operator+(const TextBase& a, std::string_view b) {
  std::string r(a.view());
  r += b;
  return r;
}

}  // namespace rt
