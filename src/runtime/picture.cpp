/*
 * Turns picture strings into Picture structs and uses them both ways: values to display text and
 * typed text back to values. The format overloads read the picture if needed and branch on its
 * kind; the parse overloads go through readValue, which yields a Decimal that each one converts to
 * its own output type. Numbers are handled as decimal digits, so rounding, grouping and the fit
 * test see what the user sees. refusalHint reruns readValue on corrected versions of the text to
 * find advice that works. No state is kept between calls, but the date and time functions need a
 * Picture whose code is in the tables, as readPicture ensures.
 */
#include "runtime/picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "runtime/date.h"

namespace rt {
namespace {

// Plain ASCII range test, independent of the locale; the bytes of a UTF-8 accented letter do not
// pass it.
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Strips the blank character only. A tab stays in the text and makes the number, date and time
// readers refuse it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Reads the digits at the front of s. Pictures never need more than six, so a longer run makes
// the picture invalid rather than overflowing.
bool takeNumber(std::string_view& s, int& out) {
  size_t n = 0;
  while (n < s.size() && isDigit(s[n])) ++n;
  // On failure neither s nor out has been touched. Six digits reach 999999 at most, so the sum
  // below cannot overflow an int.
  if (n == 0 || n > 6) return false;
  out = 0;
  for (size_t i = 0; i < n; ++i) out = out * 10 + (s[i] - '0');
  s.remove_prefix(n);
  return true;
}

// Only the front of s is lowered, so c must be given in lower case; a capital letter as c would
// match nothing.
bool takeChar(std::string_view& s, char c) {
  if (s.empty() || lowerAscii(s.front()) != c) return false;
  s.remove_prefix(1);
  return true;
}

// ---- Picture grammar -------------------------------------------------------------------------

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// yearDigits governs only what is written: readDate takes two or four year digits under any
// separated form.
struct DateForm {
  int code;
  DateOrder order;
  int yearDigits;
  bool separated;
};

// The only date codes accepted: readDateTimePicture refuses any other, which is what lets later
// code dereference dateForm's answer. Codes 6 and 17 behave alike.
constexpr DateForm kDateForms[] = {
    {1, DateOrder::MonthDayYear, 2, true},  {2, DateOrder::MonthDayYear, 4, true},
    {5, DateOrder::DayMonthYear, 2, true},  {6, DateOrder::DayMonthYear, 4, true},
    {10, DateOrder::YearMonthDay, 4, true}, {12, DateOrder::YearMonthDay, 4, false},
    {17, DateOrder::DayMonthYear, 4, true},
};

const DateForm* dateForm(int code) {
  for (const DateForm& f : kDateForms)
    if (f.code == code) return &f;
  return nullptr;
}

// These flags shape the output and the hint only; readTime does not consult them, so "3:05 pm" is
// taken under a 24-hour picture too.
struct TimeForm {
  int code;
  bool seconds;
  bool separated;
  bool twelveHour;
};

constexpr TimeForm kTimeForms[] = {
    {1, false, true, false}, {2, false, false, false}, {3, false, true, true},
    {4, true, true, false},  {5, true, false, false},  {6, true, true, true},
};

const TimeForm* timeForm(int code) {
  for (const TimeForm& f : kTimeForms)
    if (f.code == code) return &f;
  return nullptr;
}

// The separator a date or time picture may name after its number.
std::optional<char> takeSeparator(std::string_view& s) {
  if (s.empty()) return std::nullopt;
  char c = s.front();
  // A character that names no separator gives 0 and stays in s, so the "b" of "@d6b" is still
  // there for the caller to take.
  char sep = c == '.' || c == '-' ? c : c == '_' ? ' ' : c == '\'' ? ',' : 0;
  if (!sep) return std::nullopt;
  s.remove_prefix(1);
  return sep;
}

// Consumes the details strictly from left to right, so their order in the picture matters. Each
// failure returns a default Picture, whose kind None readPicture turns into Invalid.
Picture readNumberPicture(std::string_view rest) {
  Picture p;
  p.kind = PictureKind::Number;
  p.allowMinus = takeChar(rest, '-');
  // A "0" means zero fill only when another digit follows: "@n04" is fill with width 4, while in
  // "@n0" the zero is the width itself, meaning free.
  if (rest.size() >= 2 && rest[0] == '0' && isDigit(rest[1])) {
    p.zeroFill = true;
    p.grouping = false;
    rest.remove_prefix(1);
  } else if (takeChar(rest, '_')) {
    p.grouping = false;
  }
  // The width may be missing: "@n.2" keeps width 0 and has two decimals. A point, however, must be
  // followed by digits, so "@n8." is refused.
  if (!rest.empty() && isDigit(rest.front()) && !takeNumber(rest, p.width)) return {};
  if (takeChar(rest, '.') && !takeNumber(rest, p.decimals)) return {};
  p.blankWhenZero = takeChar(rest, 'b');
  if (!rest.empty()) return {};
  return p;
}

Picture readDateTimePicture(PictureKind kind, std::string_view rest) {
  Picture p;
  p.kind = kind;
  // The number is read as a whole run of digits, so "@d17" is form 17 and not form 1 with a stray
  // 7.
  if (!takeNumber(rest, p.code)) return {};
  const bool known =
      kind == PictureKind::Date ? dateForm(p.code) != nullptr : timeForm(p.code) != nullptr;
  if (!known) return {};
  // A default is set even for forms written without separators. The formatters skip it there, but
  // readTime still accepts it between the parts.
  p.separator = takeSeparator(rest).value_or(kind == PictureKind::Date ? '/' : ':');
  p.blankWhenZero = takeChar(rest, 'b');
  if (!rest.empty()) return {};
  return p;
}

Picture invalidPicture() {
  Picture p;
  p.kind = PictureKind::Invalid;
  return p;
}

}  // namespace

Picture readPicture(std::string_view picture) {
  picture = trim(picture);
  // Blank means no picture, which formats as plain text and parses as typed; it must stay distinct
  // from Invalid, which refuses input.
  if (picture.empty()) return {};
  if (picture.size() < 2 || picture.front() != '@') return invalidPicture();
  std::string_view rest = picture.substr(2);
  Picture p;
  switch (lowerAscii(picture[1])) {
    case 's':
      p.kind = PictureKind::Text;
      // The width is mandatory here, unlike under "@n": a bare "@s" is invalid, and so is anything
      // after the digits.
      if (!takeNumber(rest, p.width) || !rest.empty()) return invalidPicture();
      return p;
    case 'n':
      p = readNumberPicture(rest);
      break;
    case 'd':
      p = readDateTimePicture(PictureKind::Date, rest);
      break;
    case 't':
      p = readDateTimePicture(PictureKind::Time, rest);
      break;
    default:
      return invalidPicture();
  }
  // The readers answer a default Picture (kind None) when the details do not parse.
  return p.kind == PictureKind::None ? invalidPicture() : p;
}

namespace {

// ---- Numbers ---------------------------------------------------------------------------------

// A number as decimal digits, so that rounding and grouping work on what the user sees and not
// on the binary value (2.675 rounds to 2.68).
struct Decimal {
  // The sign stands apart from the digits, so a negative zero can occur; code that writes the sign
  // tests for zero first. `whole` holds at least one digit and may keep leading zeros as typed.
  bool negative = false;
  std::string whole = "0";
  std::string fraction;
};

bool isZero(const Decimal& d) {
  // An empty fraction counts as zero, since the search finds nothing in it.
  return d.whole.find_first_not_of('0') == std::string::npos &&
         d.fraction.find_first_not_of('0') == std::string::npos;
}

// The digits of v's magnitude, written into `buf`; the magnitude is taken as unsigned, which
// also holds that of the smallest int64_t.
std::string_view magnitudeDigits(int64_t v, std::array<char, 24>& buf) {
  // The cast comes before the negation because -v would overflow for the smallest int64_t;
  // unsigned wrap-around gives its magnitude, 9223372036854775808.
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
  // The view points into the caller's buffer, which must outlive it. The longest result has 20
  // digits.
  return {buf.data(), static_cast<size_t>(res.ptr - buf.data())};
}

// The whole and fraction digits of |v| in the shortest fixed notation that reads back as the
// same double, written into `buf`; v must be finite ("0" otherwise, the safe answer).
struct DigitViews {
  std::string_view whole = "0", fraction;
};
DigitViews fixedDigits(double v, std::array<char, 400>& buf) {  // the largest has 309 digits
  const auto res =
      std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::fixed);
  // Tiny values need the most room: 5e-324 writes "0." and 324 digits, which the 400 places still
  // hold.
  if (res.ec != std::errc()) return {};
  const std::string_view text(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
  const size_t point = text.find('.');
  if (point == std::string_view::npos) return {text, {}};
  return {text.substr(0, point), text.substr(point + 1)};
}

Decimal decimalOf(int64_t v) {
  std::array<char, 24> buf;
  return {v < 0, std::string(magnitudeDigits(v, buf)), ""};
}

Decimal decimalOf(double v) {
  std::array<char, 400> buf;
  const DigitViews digits = fixedDigits(v, buf);
  // signbit also reports a minus for -0.0; plainText and layoutDigits drop the sign of a zero.
  return {std::signbit(v), std::string(digits.whole), std::string(digits.fraction)};
}

// `digits` onto `out`, a comma before each group of three counted from the right.
void appendGrouped(std::string& out, std::string_view digits) {
  for (size_t i = 0; i < digits.size(); ++i) {
    // The test counts the digits still to come. For "1234567" commas go in at i = 1 (six left) and
    // i = 4 (three left), giving "1,234,567"; i > 0 keeps one from leading "123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
}

// Rounds half away from zero to exactly `decimals` fraction digits.
void roundTo(Decimal& d, int decimals) {
  const auto n = static_cast<size_t>(decimals);
  if (d.fraction.size() <= n) {
    d.fraction.append(n - d.fraction.size(), '0');
    return;
  }
  // Only the first dropped digit decides, and the sign takes no part, so halves move away from
  // zero on both sides. 2.675 to two decimals sees the '5' and turns "267" into "268".
  const bool up = d.fraction[n] >= '5';
  d.fraction.resize(n);
  if (!up) return;
  // Whole and fraction are joined so that a carry can cross the point. 9.99 to one decimal: "99"
  // becomes "00", a '1' goes in front, and "100" splits into "10" and "0".
  std::string digits = d.whole + d.fraction;
  size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits.insert(digits.begin(), '1');
  } else {
    ++digits[i - 1];
  }
  d.whole = digits.substr(0, digits.size() - n);
  d.fraction = digits.substr(digits.size() - n);
}

// The number `whole`.`fraction` (decimal digits) laid out by the picture: rounded half away from
// zero to its decimals, grouped, signed and justified; nullopt when it needs more than the
// picture's width. The digits are worked on in place: a list lays out every number it shows.
std::optional<std::string> layoutDigits(bool negative, std::string_view whole,
                                        std::string_view fraction, const Picture& p) {
  const auto n = static_cast<size_t>(p.decimals);
  // One place in front for a carry, the whole digits, then exactly n fraction digits.
  const size_t size = 1 + whole.size() + n;
  // Ordinary numbers fit in this stack buffer; only very long ones or pictures with many decimals
  // allocate.
  char room[96];
  std::string large;
  char* d = size <= sizeof room ? room : (large.resize(size), large.data());
  // This '0' also stops the carry loop below, which has no bounds check of its own: 9.99 to one
  // decimal is "099" and becomes "100", that is 10.0.
  d[0] = '0';
  std::copy(whole.begin(), whole.end(), d + 1);
  // When the value has fewer fraction digits than the picture wants, the fill below adds the
  // missing zeros.
  const size_t kept = std::min(fraction.size(), n);
  std::copy(fraction.begin(), fraction.begin() + static_cast<std::ptrdiff_t>(kept),
            d + 1 + whole.size());
  std::fill(d + 1 + whole.size() + kept, d + size, '0');
  if (fraction.size() > n && fraction[n] >= '5') {
    size_t i = size;
    while (d[i - 1] == '9') d[--i] = '0';
    ++d[i - 1];  // at worst the carry place
  }
  // The whole part without leading zeros, "0" when it has no other digit.
  const size_t wholeEnd = 1 + whole.size();
  // Stops one short of wholeEnd so that a digit always remains before the point; with an empty
  // `whole` that digit is the carry place.
  size_t first = 0;
  while (first + 1 < wholeEnd && d[first] == '0') ++first;
  // Tested on the rounded digits, so 0.004 with two decimals counts as zero and may be blanked.
  const bool zero = std::all_of(d + first, d + size, [](char c) { return c == '0'; });
  if (zero) {
    negative = false;  // no "-0.00"
    if (p.blankWhenZero) return std::string(static_cast<size_t>(p.width), ' ');
  }
  const size_t wholeDigits = wholeEnd - first;
  // One comma per full group of three beyond the first digit: seven digits give (7 - 1) / 3 = 2,
  // three digits give 0.
  const size_t commas = p.grouping ? (wholeDigits - 1) / 3 : 0;
  // The length is settled before anything is written: -1234.5 with two decimals is "-1,234.50", 1
  // + 4 + 1 + 3 = 9 characters. A width of 10 then leaves one to fill.
  const size_t length = (negative ? 1 : 0) + wholeDigits + commas + (n > 0 ? 1 + n : 0);
  const auto width = static_cast<size_t>(p.width);
  if (width > 0 && length > width) return std::nullopt;
  const size_t fill = width > length ? width - length : 0;
  std::string out;
  out.reserve(length + fill);
  // Blanks go before the minus and zeros after it: -7 under "@n04" is "-007", under "@n4" it is "
  // -7".
  if (!p.zeroFill) out.append(fill, ' ');
  if (negative) out += '-';
  if (p.zeroFill) out.append(fill, '0');
  const std::string_view wholeText(d + first, wholeDigits);
  if (p.grouping)
    appendGrouped(out, wholeText);
  else
    out += wholeText;
  if (n > 0) {
    out += '.';
    out.append(d + wholeEnd, n);
  }
  return out;
}

std::optional<std::string> layoutNumber(const Decimal& d, const Picture& p) {
  return layoutDigits(d.negative, d.whole, d.fraction, p);
}

// A free width cannot overflow, so the single "#" is what a NaN or an infinity shows there.
std::string numberDoesNotFit(const Picture& p) {
  return std::string(static_cast<size_t>(p.width ? p.width : 1), '#');
}

std::string formatNumber(const Decimal& d, const Picture& p) {
  return layoutNumber(d, p).value_or(numberDoesNotFit(p));
}

// The same for a value: its digits are written into a buffer, not into a Decimal.
std::string formatNumber(int64_t v, const Picture& p) {
  std::array<char, 24> buf;
  return layoutDigits(v < 0, magnitudeDigits(v, buf), {}, p).value_or(numberDoesNotFit(p));
}

// v finite.
std::string formatNumber(double v, const Picture& p) {
  std::array<char, 400> buf;
  const DigitViews digits = fixedDigits(v, buf);
  return layoutDigits(std::signbit(v), digits.whole, digits.fraction, p)
      .value_or(numberDoesNotFit(p));
}

// A number as typed: blanks around it, a sign, thousands separators, one decimal point.
std::optional<Decimal> readDecimal(std::string_view text) {
  std::string_view s = trim(text);
  Decimal d;
  // Blank text is a valid zero and not an error; this is how an emptied numeric field reads as 0.
  if (s.empty()) return d;
  if (s.front() == '-' || s.front() == '+') {
    d.negative = s.front() == '-';
    // Trimmed again, so blanks between the sign and the digits are accepted: "- 5" is -5.
    s = trim(s.substr(1));
  }
  std::string whole;
  bool point = false;
  bool anyDigit = false;
  // A comma separates thousands only: the digits before the first comma are one to three, and
  // exactly three stand between commas and after the last one ("12,5" is no number here).
  bool grouped = false;
  size_t run = 0;  // digits of the whole part since the last comma
  for (char c : s) {
    if (isDigit(c)) {
      (point ? d.fraction : whole) += c;
      if (!point) ++run;
      anyDigit = true;
    } else if (c == ',' && !point) {
      // Refuses a comma with no digit since the last one, a first group over three digits and a
      // later group that is not exactly three. "12,5" gets past this and fails after the loop,
      // where the last group has only one digit.
      if (run == 0 || run > 3 || (grouped && run != 3)) return std::nullopt;
      grouped = true;
      run = 0;
    } else if (c == '.' && !point) {
      // The group just before the point must be complete too: "1,234.5" passes, "1,23.5" does not.
      // After the point neither a comma nor a second point is taken.
      if (grouped && run != 3) return std::nullopt;
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (grouped && !point && run != 3) return std::nullopt;
  // Catches a lone sign or point. ".5" and "5." do pass; the first keeps the default whole part
  // "0".
  if (!anyDigit) return std::nullopt;
  if (!whole.empty()) d.whole = whole;
  return d;
}

std::string plainText(const Decimal& d) {
  // The zero test keeps "-0" or "-0.00" from reaching a stored text.
  std::string r = d.negative && !isZero(d) ? "-" : "";
  r += d.whole;
  if (!d.fraction.empty()) r += "." + d.fraction;
  return r;
}

// Without a format argument to_chars picks the shorter of fixed and exponent notation, so 1e30
// becomes "1e+30"; the digits used for number pictures come from fixedDigits instead.
std::string plainText(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, static_cast<size_t>(res.ptr - buf));
}

// Converts from the decimal text, not digit by digit, so the result is the double nearest to the
// number as typed and rounded.
double toDouble(const Decimal& d) {
  const std::string text = plainText(d);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// The integer nearest to d (half away from zero); nullopt beyond int64_t.
std::optional<int64_t> toInt64(Decimal d) {
  // d is a copy, so the caller's digits keep their fraction. The sign goes into the text before
  // conversion, which lets the smallest int64_t through.
  roundTo(d, 0);
  const std::string text = (d.negative ? "-" : "") + d.whole;
  int64_t v = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc()) return std::nullopt;
  return v;
}

// A double as a day number or time: its whole part, when it is one an int32_t can hold.
std::optional<int32_t> toInt32(double v) {
  // The range is tested first because casting a double outside it, or a NaN, is undefined. The
  // cast itself drops the fraction toward zero.
  if (!std::isfinite(v) || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(v);
}

// ---- Dates and times -------------------------------------------------------------------------

std::string twoDigits(int v) {
  std::string r = std::to_string(v);
  return r.size() < 2 ? "0" + r : r;
}

std::string formatDate(int64_t day, const Picture& p) {
  // Zero, negative and oversized day numbers come out blank; the upper limit must be tested before
  // the cast to Date narrows the value.
  if (day <= 0 || day > std::numeric_limits<Date>::max()) return "";
  const YMD v = ymdOf(static_cast<Date>(day));
  const DateForm& form = *dateForm(p.code);
  // Written into a buffer: a list shows a date in every row.
  char buf[32];
  size_t n = 0;
  auto two = [&](int x) {
    buf[n++] = static_cast<char>('0' + x / 10 % 10);
    buf[n++] = static_cast<char>('0' + x % 10);
  };
  auto year = [&] {
    if (form.yearDigits == 2)
      two(v.year % 100);
    else
      n = static_cast<size_t>(std::to_chars(buf + n, buf + sizeof buf, v.year).ptr - buf);
  };
  auto separator = [&] {
    if (form.separated) buf[n++] = p.separator;
  };
  switch (form.order) {
    case DateOrder::DayMonthYear:
      // The comma operator runs these calls from left to right, which matters because each one
      // writes at the current n.
      two(v.day), separator(), two(v.month), separator(), year();
      break;
    case DateOrder::MonthDayYear:
      two(v.month), separator(), two(v.day), separator(), year();
      break;
    case DateOrder::YearMonthDay:
      year(), separator(), two(v.month), separator(), two(v.day);
      break;
  }
  return std::string(buf, n);
}

// The length is kept beside the value because leading zeros vanish from it: "05" and "5" are both
// 5, but readDate and readTime judge the number of digits.
struct DigitGroup {
  int value = 0;
  size_t length = 0;
};

// Splits "22/12/2026" into its runs of digits; nullopt when something else than a separator
// stands between them or a run is empty or too long.
std::optional<std::vector<DigitGroup>> splitDigits(std::string_view s, std::string_view seps) {
  std::vector<DigitGroup> groups(1);
  for (char c : s) {
    if (isDigit(c)) {
      DigitGroup& g = groups.back();
      // Eight digits are at most 99999999, so value cannot overflow an int.
      if (++g.length > 8) return std::nullopt;
      g.value = g.value * 10 + (c - '0');
    } else if (seps.find(c) != std::string_view::npos && groups.back().length > 0) {
      groups.emplace_back();
    } else {
      return std::nullopt;
    }
  }
  if (groups.back().length == 0) return std::nullopt;
  return groups;
}

std::optional<Date> readDate(std::string_view text, const Picture& p) {
  const std::string_view s = trim(text);
  if (s.empty()) return Date{0};
  const DateForm& form = *dateForm(p.code);
  int year = 0, month = 0, day = 0;
  if (!form.separated) {
    // With exactly eight digits assured, stoi cannot throw. "20260315" then splits into 2026, 3
    // and 15.
    if (s.size() != 8 || s.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    const int v = std::stoi(std::string(s));
    year = v / 10000, month = v / 100 % 100, day = v % 100;
  } else {
    // Any of these may stand between the parts, even mixed, so "15/3-2026" reads like "15/3/2026".
    const std::string seps = std::string("/-.") + p.separator;
    const auto groups = splitDigits(s, seps);
    if (!groups || groups->size() != 3) return std::nullopt;
    const auto& g = *groups;
    // Positions of the parts in each order: day-month-year puts the year at 2, month at 1, day at
    // 0; month-day-year 2, 0, 1; year-month-day 0, 1, 2.
    const size_t yearAt = form.order == DateOrder::YearMonthDay ? 0 : 2;
    const size_t monthAt = form.order == DateOrder::MonthDayYear ? 0 : 1;
    const size_t dayAt = form.order == DateOrder::DayMonthYear ? 0 : (yearAt == 0 ? 2 : 1);
    if (g[monthAt].length > 2 || g[dayAt].length > 2) return std::nullopt;
    if (g[yearAt].length != 2 && g[yearAt].length != 4) return std::nullopt;
    year = g[yearAt].value, month = g[monthAt].value, day = g[dayAt].value;
    // The length decides, not the value: "49" is 2049 and "50" is 1950, while a typed "0049" stays
    // year 49.
    if (g[yearAt].length == 2) year += year < 50 ? 2000 : 1900;
  }
  if (!isValidDate(year, month, day)) return std::nullopt;
  return dateOf(year, month, day);
}

std::string formatTime(int64_t t, const Picture& p) {
  if (t < 0 || t > std::numeric_limits<Time>::max()) return "";
  if (t == 0 && p.blankWhenZero) return "";
  const auto time = static_cast<Time>(t);
  const TimeForm& form = *timeForm(p.code);
  int hour = hourOf(time);
  std::string meridian;
  if (form.twelveHour) {
    // Midnight and noon both show 12: hour 0 is "12" with AM, hour 12 is "12" with PM, and hour 13
    // is "01" with PM.
    meridian = hour % 24 < 12 ? "AM" : "PM";
    hour = hour % 12 == 0 ? 12 : hour % 12;
  }
  const std::string sep = form.separated ? std::string(1, p.separator) : "";
  std::string r = twoDigits(hour) + sep + twoDigits(minuteOf(time));
  if (form.seconds) r += sep + twoDigits(secondOf(time));
  return r + meridian;
}

std::optional<Time> readTime(std::string_view text, const Picture& p) {
  std::string_view s = trim(text);
  if (s.empty()) return Time{0};
  int meridian = 0;  // 0 none, 1 AM, 2 PM
  if (s.size() >= 2) {
    // The suffix is found by the last two letters in any case and cut off with the blanks before
    // it; "pm" alone leaves no digits and is refused below.
    const char m = lowerAscii(s[s.size() - 2]);
    if ((m == 'a' || m == 'p') && lowerAscii(s.back()) == 'm') {
      meridian = m == 'a' ? 1 : 2;
      s = trim(s.substr(0, s.size() - 2));
    }
  }
  const std::string seps = std::string(":.") + p.separator;
  const auto groups = splitDigits(s, seps);
  if (!groups || groups->size() > 3) return std::nullopt;
  int hour = 0, minute = 0, second = 0;
  const auto& g = *groups;
  if (g.size() == 1) {
    // Digits alone: h, hh, hmm, hhmm, hmmss, hhmmss.
    const int v = g[0].value;
    // The number of digits decides the split, since the value has lost its leading zeros: "0930"
    // and "930" are both 9:30, "93000" is 9:30:00, and "0005" is five past midnight.
    if (g[0].length <= 2) {
      hour = v;
    } else if (g[0].length <= 4) {
      hour = v / 100, minute = v % 100;
    } else if (g[0].length <= 6) {
      hour = v / 10000, minute = v / 100 % 100, second = v % 100;
    } else {
      return std::nullopt;
    }
  } else {
    for (const DigitGroup& part : g)
      if (part.length > 2) return std::nullopt;
    hour = g[0].value, minute = g[1].value;
    if (g.size() == 3) second = g[2].value;
  }
  if (minute > 59 || second > 59) return std::nullopt;
  if (meridian) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // 12 AM becomes 0 and 12 PM becomes 12; 3 PM is 3 + 12 = 15.
    hour = hour % 12 + (meridian == 2 ? 12 : 0);
  } else if (hour > 23) {
    return std::nullopt;
  }
  return timeOf(hour, minute, second);
}

// ---- Reading a value -------------------------------------------------------------------------

// The value a screen text stands for under a picture; nullopt when the text is not valid.
std::optional<Decimal> readValue(std::string_view text, const Picture& p) {
  switch (p.kind) {
    case PictureKind::Number: {
      auto d = readDecimal(text);
      if (!d) return std::nullopt;
      // Rounding comes before the sign and width checks, which must judge the number that will be
      // shown. 999.96 under "@n5.1" rounds to 1,000.0, seven characters, and is refused; -0.004
      // with two decimals is zero and needs no "-" in the picture.
      roundTo(*d, p.decimals);
      if (d->negative && !isZero(*d) && !p.allowMinus) return std::nullopt;
      if (!layoutNumber(*d, p)) return std::nullopt;
      return d;
    }
    case PictureKind::Date:
      // Day numbers and times travel as a Decimal too, so the parse overloads convert one type
      // whatever the picture's kind.
      if (auto day = readDate(text, p)) return decimalOf(int64_t{*day});
      return std::nullopt;
    case PictureKind::Time:
      if (auto t = readTime(text, p)) return decimalOf(int64_t{*t});
      return std::nullopt;
    case PictureKind::Text:
    case PictureKind::None:
      return readDecimal(text);
    case PictureKind::Invalid:
      break;
  }
  return std::nullopt;
}

std::string cutText(std::string_view value, const Picture& p) {
  return std::string(value.substr(0, TextBase::cutPoint(value, static_cast<size_t>(p.width))));
}

}  // namespace

// ---- Formatting ------------------------------------------------------------------------------

std::string format(int64_t value, std::string_view picture) {
  return format(value, readPicture(picture));
}

std::string format(double value, std::string_view picture) {
  return format(value, readPicture(picture));
}

std::string format(std::string_view value, std::string_view picture) {
  return format(value, readPicture(picture));
}

std::string format(int64_t value, const Picture& p) {
  switch (p.kind) {
    case PictureKind::Number:
      return formatNumber(value, p);
    case PictureKind::Date:
      return formatDate(value, p);
    case PictureKind::Time:
      return formatTime(value, p);
    case PictureKind::Text:
      return cutText(std::to_string(value), p);
    case PictureKind::None:
    case PictureKind::Invalid:
      break;
  }
  return std::to_string(value);
}

std::string format(double value, const Picture& p) {
  switch (p.kind) {
    case PictureKind::Number:
      // Layout works on digits only, and a NaN or an infinity has none.
      if (!std::isfinite(value)) return numberDoesNotFit(p);
      return formatNumber(value, p);
    case PictureKind::Date:
    case PictureKind::Time:
      // Passes on to the int64_t overload with the whole part: 2.9 shows as day 2. What an int32_t
      // cannot hold is blank.
      if (auto v = toInt32(value)) return format(int64_t{*v}, p);
      return "";
    case PictureKind::Text:
      return cutText(plainText(value), p);
    case PictureKind::None:
    case PictureKind::Invalid:
      break;
  }
  return plainText(value);
}

std::string format(std::string_view value, const Picture& p) {
  switch (p.kind) {
    case PictureKind::Text:
      return cutText(value, p);
    case PictureKind::None:
    case PictureKind::Invalid:
      // Ends at the first NUL; without one, find answers npos and the whole text is kept.
      return std::string(value.substr(0, value.find('\0')));
    case PictureKind::Number:
      return formatNumber(readDecimal(value).value_or(Decimal{}), p);
    case PictureKind::Date:
    case PictureKind::Time:
      break;
  }
  // A day number or time held as text: its whole part, as for a double.
  Decimal number = readDecimal(value).value_or(Decimal{});
  // Dropped before toInt64, which would otherwise round: "2.9" must give day 2 here, the same as
  // the double 2.9.
  number.fraction.clear();
  return format(toInt64(number).value_or(0), p);
}

// ---- Parsing ---------------------------------------------------------------------------------

bool parse(std::string_view screenText, std::string_view picture, std::string& out) {
  const Picture p = readPicture(picture);
  // Text and empty pictures return before readValue, which would demand a number; into a text they
  // refuse nothing.
  if (p.kind == PictureKind::Text) {
    out = cutText(screenText, p);
    return true;
  }
  if (p.kind == PictureKind::None) {
    out = std::string(screenText.substr(0, screenText.find('\0')));
    return true;
  }
  const auto value = readValue(screenText, p);
  if (!value) return false;
  out = plainText(*value);
  return true;
}

bool parse(std::string_view screenText, std::string_view picture, double& out) {
  const auto value = readValue(screenText, readPicture(picture));
  if (!value) return false;
  out = toDouble(*value);
  return true;
}

bool parse(std::string_view screenText, std::string_view picture, int64_t& out) {
  const auto value = readValue(screenText, readPicture(picture));
  if (!value) return false;
  // Rounds any decimals the picture lets through: "12.5" under "@n8.1" stores 13. A number
  // accepted by the picture can still exceed int64_t, and then out keeps its old value.
  const auto v = toInt64(*value);
  if (!v) return false;
  out = *v;
  return true;
}

// ---- Explaining a refusal --------------------------------------------------------------------

namespace {

bool takes(std::string_view text, const Picture& p) {
  return readValue(text, p).has_value();
}

std::string swapped(std::string_view text, char a, char b) {
  std::string r(text);
  // Both exchanges happen in one pass, so no character is swapped back: "1.234,50" becomes
  // "1,234.50".
  for (char& c : r) c = c == a ? b : c == b ? a : c;
  return r;
}

// The whole part of `digits` grouped by threes: "123456" -> "123,456".
std::string grouped(std::string_view text) {
  const size_t point = text.find('.');
  std::string whole(text.substr(0, point)), sign;
  // The sign is set aside because appendGrouped counts every character: "-123456" would otherwise
  // become "-,123,456".
  if (!whole.empty() && (whole[0] == '-' || whole[0] == '+'))
    sign = whole.substr(0, 1), whole.erase(0, 1);
  std::string out;
  appendGrouped(out, whole);
  return sign + out + (point == std::string_view::npos ? "" : std::string(text.substr(point)));
}

std::string numberExample(const Picture& p) {
  const bool decimals = p.decimals > 0;
  // Tries shorter and shorter numbers until one fits the width: "@n5.2" cannot show 1,234.50 and
  // suggests "12.50".
  for (const double v : {decimals ? 1234.5 : 1234.0, decimals ? 12.5 : 12.0, 1.0}) {
    std::string shown(trim(formatNumber(decimalOf(v), p)));
    if (shown.find('#') == std::string::npos) return shown;
  }
  return "1";
}

// Expects a text the picture has refused. Each correction is tried with takes before it is
// suggested, so the user is not sent to another refusal; the order goes from the specific mistakes
// to the general advice.
std::string numberHint(std::string_view typed, const Picture& p) {
  const std::string_view t = trim(typed);
  const bool comma = t.find(',') != std::string_view::npos;
  const bool point = t.find('.') != std::string_view::npos;
  // "12,5": a decimal comma.
  if (comma && !point && t.find(',') == t.rfind(',')) {
    const std::string fixed = swapped(t, ',', '.');
    if (takes(fixed, p)) return "Use el punto para los decimales: " + fixed;
  }
  // "1.234,50": points for thousands, a comma for the decimals.
  if (comma && point && t.find('.') < t.rfind(',')) {
    const std::string fixed = swapped(t, ',', '.');
    if (takes(fixed, p))
      return "Use la coma para los miles y el punto para los decimales: " + fixed;
  }
  if (comma) {
    // Reached when swapping the signs did not help, as with "12,34,567": without commas it is
    // 1234567, and the hint shows "1,234,567" if that fits.
    std::string bare;
    for (char c : t)
      if (c != ',') bare += c;
    if (takes(bare, p))
      return "La coma separa los miles en grupos de tres cifras; escriba el número así: " +
             grouped(bare);
  }
  if (!t.empty() && t.front() == '-' && !p.allowMinus) {
    // Allowing the minus on a copy tells a refused sign apart from a number that would not fit
    // anyway.
    Picture signed_ = p;
    signed_.allowMinus = true;
    if (takes(t, signed_)) return "El campo no admite valores negativos";
  }
  // The text is a proper number and a mere sign problem was ruled out above, so the width is what
  // remains.
  if (readDecimal(t)) return "El número es demasiado grande para el campo";
  return "Escriba un número, por ejemplo " + numberExample(p);
}

std::string dateShape(const Picture& p) {
  const DateForm& form = *dateForm(p.code);
  const std::string year = form.yearDigits == 2 ? "aa" : "aaaa";
  const std::string sep = form.separated ? std::string(1, p.separator) : "";
  switch (form.order) {
    case DateOrder::DayMonthYear:
      return "dd" + sep + "mm" + sep + year;
    case DateOrder::MonthDayYear:
      return "mm" + sep + "dd" + sep + year;
    case DateOrder::YearMonthDay:
      break;
  }
  return year + sep + "mm" + sep + "dd";
}

std::string timeShape(const Picture& p) {
  const TimeForm& form = *timeForm(p.code);
  const std::string sep = form.separated ? std::string(1, p.separator) : "";
  std::string r = "hh" + sep + "mm";
  if (form.seconds) r += sep + "ss";
  return form.twelveHour ? r + " AM/PM" : r;
}

}  // namespace

std::string refusalHint(std::string_view screenText, std::string_view picture) {
  const Picture p = readPicture(picture);
  switch (p.kind) {
    case PictureKind::Number:
      return takes(screenText, p) ? "" : numberHint(screenText, p);
    case PictureKind::Date:
      if (takes(screenText, p)) return "";
      // The example is formatted with the field's own picture, so it follows its order and
      // separator: "15/03/2026" under "@d6", "2026/03/15" under "@d10".
      return "Escriba una fecha válida como " + dateShape(p) + ", por ejemplo " +
             formatDate(dateOf(2026, 3, 15), p);
    case PictureKind::Time:
      if (takes(screenText, p)) return "";
      return "Escriba una hora válida como " + timeShape(p);
    case PictureKind::Text:
    case PictureKind::None:
      return "";
    case PictureKind::Invalid:
      break;
  }
  return "El campo no tiene un formato válido";
}

}  // namespace rt
