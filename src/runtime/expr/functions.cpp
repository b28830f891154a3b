#include "runtime/expr/functions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "runtime/fold.h"
#include "runtime/text.h"

namespace rt::expr {

namespace {

size_t charCount(std::string_view s) {
  size_t n = 0;
  for (char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// Byte offset of the character at 0-based index `chars` (the end when s is shorter).
size_t byteOffset(std::string_view s, size_t chars) {
  return TextBase::cutPoint(s, chars);
}

// Characters first..first+count-1 (0-based first), cut to the text.
std::string_view chars(std::string_view s, size_t first, size_t count) {
  size_t begin = byteOffset(s, first);
  std::string_view rest = s.substr(begin);
  return rest.substr(0, byteOffset(rest, count));
}

// A number argument used as a position or a count: whole, and kept in a range where the
// arithmetic below cannot overflow.
long long whole(const Value& v) {
  double n = std::trunc(v.number());
  if (!(n > -1e12)) return -1000000000000LL;  // also NaN
  if (n > 1e12) return 1000000000000LL;
  return static_cast<long long>(n);
}

Value fnUpper(const std::vector<Value>& a) {
  return upper(a[0].text());
}
Value fnFold(const std::vector<Value>& a) {
  return fold(a[0].text());
}
Value fnLower(const std::vector<Value>& a) {
  return lower(a[0].text());
}
Value fnClip(const std::vector<Value>& a) {
  return clip(a[0].text());
}
Value fnLen(const std::vector<Value>& a) {
  return static_cast<double>(charCount(a[0].text()));
}
Value fnAbs(const std::vector<Value>& a) {
  return std::fabs(a[0].number());
}
Value fnInt(const std::vector<Value>& a) {
  return std::trunc(a[0].number());
}

Value fnNumeric(const std::vector<Value>& a) {
  return a[0].isNumber() || isNumericText(a[0].text()) ? 1 : 0;
}

// SUB(text, start, length): the characters from start (1-based) on; the part of the range
// outside the text is left out.
Value fnSub(const std::vector<Value>& a) {
  std::string s = a[0].text();
  long long start = whole(a[1]);
  long long end = start + whole(a[2]);  // one past the last wanted position
  start = std::max(start, 1LL);
  if (end <= start) return "";
  return std::string(chars(s, static_cast<size_t>(start - 1), static_cast<size_t>(end - start)));
}

// LEFT(text): the text without its leading blanks; LEFT(text, n): its first n characters.
Value fnLeft(const std::vector<Value>& a) {
  std::string s = a[0].text();
  if (a.size() == 1) return s.substr(std::min(s.find_first_not_of(' '), s.size()));
  long long n = whole(a[1]);
  if (n <= 0) return "";
  return std::string(chars(s, 0, static_cast<size_t>(n)));
}

// INSTRING(sought, text[, step[, start]]): the 1-based position of the first occurrence at
// start, start + step, ...; 0 when there is none. A negative step searches backwards.
Value fnInstring(const std::vector<Value>& a) {
  std::string sought = a[0].text();
  std::string s = a[1].text();
  long long step = a.size() > 2 ? whole(a[2]) : 1;
  long long pos = a.size() > 3 ? whole(a[3]) : 1;
  if (step == 0) step = 1;
  long long length = static_cast<long long>(charCount(sought));
  long long last = static_cast<long long>(charCount(s)) - length + 1;
  if (length == 0) return 0;
  if (step < 0 && pos > last) {  // backwards from beyond the end: first position that fits
    long long back = -step;
    pos -= (pos - last + back - 1) / back * back;
  }
  for (; pos >= 1 && pos <= last; pos += step) {
    if (chars(s, static_cast<size_t>(pos - 1), static_cast<size_t>(length)) == sought) {
      return static_cast<double>(pos);
    }
  }
  return 0;
}

constexpr std::array<Function, 11> kFunctions = {{
    {"UPPER", 1, 1, fnUpper},
    {"FOLD", 1, 1, fnFold},
    {"LOWER", 1, 1, fnLower},
    {"CLIP", 1, 1, fnClip},
    {"SUB", 3, 3, fnSub},
    {"LEN", 1, 1, fnLen},
    {"INSTRING", 2, 4, fnInstring},
    {"ABS", 1, 1, fnAbs},
    {"INT", 1, 1, fnInt},
    {"LEFT", 1, 2, fnLeft},
    {"NUMERIC", 1, 1, fnNumeric},
}};

}  // namespace

const Function* findFunction(std::string_view name) {
  for (const Function& f : kFunctions) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

}  // namespace rt::expr
