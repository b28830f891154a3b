// Pictures: the display formats of fields, list columns and report texts. A picture is "@", a
// letter (any case) and its details:
//
//   @sN        text of at most N characters; formatting cuts, it never pads.
//   @n[-][0|_][width][.decimals][b]
//              numbers, right-justified in `width` (the whole formatted text; none = as long as
//              needed), comma as thousands separator and point as decimal point. "0" fills with
//              zeros and "_" with blanks, both without thousands separators ("@n04": 7 is
//              "0007"). "b" shows zero as blanks. A value that does not fit shows "#" width
//              times. A negative value always shows its minus; the "-" of the picture says
//              whether the user may enter one.
//   @dN[sep][b] dates: 1 mm/dd/yy, 2 mm/dd/yyyy, 5 dd/mm/yy, 6 dd/mm/yyyy, 10 yyyy/mm/dd,
//              12 yyyymmdd, 17 the user's short date (dd/mm/yyyy in this Spanish application).
//              Day 0 ("no date") is blank.
//   @tN[sep][b] times: 1 hh:mm, 2 hhmm, 3 hh:mmXM, 4 hh:mm:ss, 5 hhmmss, 6 hh:mm:ssXM. Time 0 is
//              midnight, shown as such unless "b" is given.
//
// For dates and times "sep" replaces the separator: "." "-" "_" (a blank) or "'" (a comma).
// Trailing blanks of a picture do not count, since pictures are often kept in texts.
//
// Any value formats with any picture: a number under "@s" is its plain text, a text under a
// number, date or time picture is read as a number first (0 when it is not one). An empty or an
// unknown picture formats the value as plain text.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/text.h"

namespace rt {

enum class PictureKind { None, Text, Number, Date, Time, Invalid };

// A picture taken apart.
struct Picture {
  PictureKind kind = PictureKind::None;
  int width = 0;               // @s: most characters; @n: formatted width, 0 = free
  int decimals = 0;            // @n
  bool allowMinus = false;     // @n: "-" given
  bool zeroFill = false;       // @n: "0" given
  bool grouping = true;        // @n: thousands separator
  bool blankWhenZero = false;  // @n, @t: "b" given (dates are always blank at 0)
  int code = 0;                // @d, @t: the form number
  char separator = 0;          // @d, @t: separator between the parts
};

// Empty text gives PictureKind::None, anything not understood PictureKind::Invalid.
Picture readPicture(std::string_view picture);

std::string format(std::string_view value, std::string_view picture);
std::string format(double value, std::string_view picture);
std::string format(int64_t value, std::string_view picture);
// Dates and times are int32_t, so they format here too: format(d, "@d6").
template <std::integral T>
std::string format(T value, std::string_view picture) {
  return format(static_cast<int64_t>(value), picture);
}
// The same with the picture read already, for a caller that formats many values with one
// picture (the cells of a list's column).
std::string format(std::string_view value, const Picture& picture);
std::string format(double value, const Picture& picture);
std::string format(int64_t value, const Picture& picture);
template <std::integral T>
std::string format(T value, const Picture& picture) {
  return format(static_cast<int64_t>(value), picture);
}

// Reads what the user typed into a field with this picture. Answers false, leaving `out` as it
// was, when the text is not valid for the picture: not a number, a minus that the picture does
// not allow, a number wider than the picture shows, an impossible date or time, an unknown
// picture. Blank text is 0 (no date) for numbers, dates and times.
//
// Numbers accept leading and trailing blanks, a sign, thousands separators and a decimal point;
// a comma only ever separates thousands, in groups of three digits ("1,234.50"; "12,5" and
// "1.234,50" are refused);
// decimals beyond those of the picture are rounded (half away from zero), so the stored value is
// the one shown. Dates accept the picture's form with "/", "-" or "." between the parts, days
// and months of one digit and years of two (00-49 are 20xx, 50-99 are 19xx); @d12 wants its
// eight digits. Times accept h:mm, h:mm:ss or the digits alone, with an optional AM/PM.
//
// Into a text, "@s" cuts to its width and an empty picture keeps the text as typed; under a
// number, date or time picture a text receives the plain value ("1234.50", a day number,
// hundredths of a second), which formats back with the same picture.
bool parse(std::string_view screenText, std::string_view picture, std::string& out);
// Why the picture refuses the text, in Spanish and with the form it expects, for the user: "12,5"
// under "@n12.2" is "Use el punto para los decimales: 12.5". "" when the picture takes it.
std::string refusalHint(std::string_view screenText, std::string_view picture);
bool parse(std::string_view screenText, std::string_view picture, double& out);
bool parse(std::string_view screenText, std::string_view picture, int64_t& out);
// Other integers (Date, Time, 16-bit counters...): false also when the value does not fit T.
template <std::integral T>
requires(!std::is_same_v<T, bool>) bool parse(std::string_view screenText, std::string_view picture,
                                              T& out) {
  int64_t value = 0;
  if (!parse(screenText, picture, value)) return false;
  const bool fits =
      static_cast<int64_t>(static_cast<T>(value)) == value && (std::is_signed_v<T> || value >= 0);
  if (!fits) return false;
  out = static_cast<T>(value);
  return true;
}
template <size_t N>
bool parse(std::string_view screenText, std::string_view picture, Text<N>& out) {
  std::string value;
  if (!parse(screenText, picture, value)) return false;
  out = value;
  return true;
}

}  // namespace rt
