/*
 * Checks the short codes such as "@n10.2" or "@d6" that say how a value is shown and how typed
 * text is read back. Most tests walk a table of cases through rt::readPicture, rt::format or
 * rt::parse, and the type of the value or of the output variable affects the conversion. A refused
 * parse must leave its output variable as it was. The round-trip test joins formatting and
 * parsing, and the last one checks the hint shown for a refused value. The tests share no state,
 * so they can run in any order.
 */
#include "runtime/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/date.h"

namespace {

// An empty picture is None, which is not the same as Invalid. Letter case and trailing blanks do
// not matter, but a text picture needs its length, and leftover characters, as in "@n10.2z", make
// the picture invalid.
TEST(Picture, ReadsTheKindCaseInsensitively) {
  struct Case {
    const char* picture;
    rt::PictureKind kind;
  };
  using K = rt::PictureKind;
  const Case cases[] = {
      {"", K::None},
      {"@s20", K::Text},
      {"@S20", K::Text},
      {"@n-18.2", K::Number},
      {"@N_4", K::Number},
      {"@n", K::Number},
      {"@d6", K::Date},
      {"@D12   ", K::Date},
      {"@d6.", K::Date},
      {"@t4", K::Time},
      {"@T3", K::Time},
      {"@s", K::Invalid},
      {"@x5", K::Invalid},
      {"@n10.2z", K::Invalid},
      {"@d99", K::Invalid},
      {"@t9", K::Invalid},
      {"s20", K::Invalid},
      {"@", K::Invalid},
      {"@n9999999", K::Invalid},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::readPicture(c.picture).kind, c.kind) << c.picture;

  // Reads as minus allowed, zero fill, width 10, two decimals, blank when zero. The leading 0 is a
  // flag and not part of the width, and zero fill goes without thousands separators.
  const rt::Picture p = rt::readPicture("@n-010.2b");
  EXPECT_TRUE(p.allowMinus && p.zeroFill && p.blankWhenZero && !p.grouping);
  EXPECT_EQ(p.width, 10);
  EXPECT_EQ(p.decimals, 2);
}

TEST(Picture, FormatsNumbers) {
  struct Case {
    double value;
    const char* picture;
    const char* shown;
  };
  const Case cases[] = {
      {1234.5, "@n10.2", "  1,234.50"},
      {1234.5, "@N10.2", "  1,234.50"},
      {-1234.5, "@n-10.2", " -1,234.50"},
      {-1234.5, "@n10.2", " -1,234.50"},  // the minus shows even without "-"
      {1234567.891, "@n-18.2", "      1,234,567.89"},
      {2.675, "@n6.2", "  2.68"},  // rounds the decimal value, not its binary neighbour
      {-2.675, "@n-6.2", " -2.68"},
      {0.1 + 0.2, "@n.2", "0.30"},
      {-0.004, "@n-6.2", "  0.00"},               // never "-0.00"
      {999.995, "@n6.2", "######"},               // rounds up to 1,000.00, which does not fit
      {999999.995, "@n-14.2", "  1,000,000.00"},  // the carry makes a digit and a group
      {-0.5, "@n3", " -1"},                       // half away from zero
      {1e-300, "@n6.2", "  0.00"},                // a fraction of 300 digits
      {0.25, "@n.40", "0.2500000000000000000000000000000000000000"},
      {1e100, "@n_.2",
       "10000000000000000159028911097599180468360808563945281389781327557747838772170381060813469"
       "985856815104.00"},
      {12345, "@n3", "###"},
      {12345, "@n6", "12,345"},
      {123456, "@n6", "######"},
      {12345, "@n_6", " 12345"},
      {7, "@n04", "0007"},
      {-7, "@n-04", "-007"},
      {3, "@n1", "3"},
      {0, "@n6.2b", "      "},
      {0, "@n6.2", "  0.00"},
      {1e15, "@n", "1,000,000,000,000,000"},
      {std::nan(""), "@n5", "#####"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::format(c.value, c.picture), c.shown) << c.picture;
}

// Integers must not pass through a double on the way. 9007199254740993 is 2^53 + 1, which a double
// cannot hold, and the smallest int64 has no positive counterpart, so simply negating it would
// overflow.
TEST(Picture, FormatsIntegersExactly) {
  EXPECT_EQ(rt::format(std::numeric_limits<int64_t>::min(), "@n-"), "-9,223,372,036,854,775,808");
  EXPECT_EQ(rt::format(int64_t{9007199254740993}, "@n_"), "9007199254740993");
  EXPECT_EQ(rt::format(5, "@n6.2"), "  5.00");
  EXPECT_EQ(rt::format(int16_t{42}, "@n04"), "0042");
}

// The picture decides the reading, not the type of the value: a text under a number picture is
// converted first, so "abc" shows as 0, and under a date picture "82539" is a day number. Text
// lengths count characters, so "ñandú" cut to 3 is "ñan".
TEST(Picture, FormatsTextsAndMixedValues) {
  struct Case {
    // Holds the finished result, not the input, because the inputs have different types and could
    // not share one member.
    std::string shown;
    std::string expected;
  };
  const Case cases[] = {
      {rt::format("abcdef", "@s3"), "abc"},
      {rt::format("ab", "@s10"), "ab"},  // no padding
      {rt::format("ñandú", "@S3"), "ñan"},
      {rt::format(42, "@s5"), "42"},
      {rt::format(1.5, "@s5"), "1.5"},
      {rt::format("1234.5", "@n10.2"), "  1,234.50"},
      {rt::format("abc", "@n4"), "   0"},
      {rt::format("82539", "@d6"), "22/12/2026"},
      {rt::format("libre", ""), "libre"},
      {rt::format(42, "@d99"), "42"},  // unknown picture: plain text
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

// Date 0 means no date and shows as an empty text. A character after the picture number replaces
// the separator, with '_' standing for a blank. The date used has a day above 12, so a picture
// that swapped day and month would be noticed.
TEST(Picture, FormatsDates) {
  const rt::Date d = rt::dateOf(2026, 12, 22);
  struct Case {
    rt::Date value;
    const char* picture;
    const char* shown;
  };
  const Case cases[] = {
      {d, "@d6", "22/12/2026"},
      {d, "@d17", "22/12/2026"},
      {d, "@d10", "2026/12/22"},
      {d, "@D12", "20261222"},
      {d, "@d12  ", "20261222"},
      {d, "@d1", "12/22/26"},
      {d, "@d2", "12/22/2026"},
      {d, "@d5", "22/12/26"},
      {d, "@d6.", "22.12.2026"},
      {d, "@d6-", "22-12-2026"},
      {d, "@d6_", "22 12 2026"},
      {0, "@d6", ""},
      {0, "@d12", ""},
      {rt::dateOf(2026, 1, 5), "@d6", "05/01/2026"},
      {rt::dateOf(2005, 3, 9), "@d1", "03/09/05"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::format(c.value, c.picture), c.shown) << c.picture;
  // A plain double under a date picture is taken as a day number, and 82539 is the same day as d.
  EXPECT_EQ(rt::format(double{82539}, "@d6"), "22/12/2026");
}

// Unlike date 0, time 0 is a real value, midnight, and is blank only when the picture ends in 'b'.
// Hundredths are dropped, not rounded, so 23:59:59.99 stays "23:59:59" instead of moving into the
// next day. On the 12-hour clock, midnight and noon both show as 12.
TEST(Picture, FormatsTimes) {
  struct Case {
    rt::Time value;
    const char* picture;
    const char* shown;
  };
  const Case cases[] = {
      {rt::timeOf(9, 5, 7), "@t1", "09:05"},
      {rt::timeOf(9, 5, 7), "@t4", "09:05:07"},
      {rt::timeOf(9, 5, 7), "@t2", "0905"},
      {rt::timeOf(9, 5, 7), "@t5", "090507"},
      {rt::timeOf(9, 5, 7), "@t3", "09:05AM"},
      {rt::timeOf(17, 30, 0), "@T3", "05:30PM"},
      {rt::timeOf(12, 0, 0), "@t6", "12:00:00PM"},
      {0, "@t3", "12:00AM"},
      {0, "@t4", "00:00:00"},
      {0, "@t4b", ""},
      {rt::timeOf(23, 59, 59, 99), "@t4", "23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::format(c.value, c.picture), c.shown) << c.picture;
}

// Every parse case starts from a sentinel, so a failure that changes the value is caught.
TEST(Picture, ParsesNumbers) {
  struct Case {
    const char* text;
    const char* picture;
    // When this is false the value member is not used: the test expects the sentinel to be still
    // there.
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1,234.50", "@n10.2", true, 1234.5},
      {"  1234.567 ", "@n10.2", true, 1234.57},  // rounded to the decimals shown
      {"-5", "@n-6.2", true, -5},
      {"- 5", "@n-6", true, -5},
      {"+5", "@n6", true, 5},
      {"5.", "@n6.2", true, 5},
      {"", "@n6.2", true, 0},
      {"0007", "@n04", true, 7},
      {"12,345", "@n6", true, 12345},
      {"-5", "@n6.2", false, 0},    // the picture allows no minus
      {"123456", "@n6", false, 0},  // "123,456" does not fit in 6
      {"1234", "@n3", false, 0},
      {"abc", "@n6", false, 0},
      {"1.2.3", "@n6", false, 0},
      {"12.3,4", "@n6", false, 0},
      {".", "@n6", false, 0},
      {"-", "@n-6", false, 0},
      {"12", "@q3", false, 0},
      // A comma only groups thousands: three digits after each, none after the point.
      {"1,234,567.5", "@n12.2", true, 1234567.5},
      {"-12,000", "@n-8", true, -12000},
      {"12,5", "@n12.2", false, 0},
      {"1,2345", "@n12.2", false, 0},
      {"1234,567", "@n12.2", false, 0},
      {"1,23,456", "@n12.2", false, 0},
      {",123", "@n12.2", false, 0},
      {"123,", "@n12.2", false, 0},
      {"1,,234", "@n12.2", false, 0},
      {"1.234,50", "@n12.2", false, 0},
  };
  for (const Case& c : cases) {
    double out = -99;
    EXPECT_EQ(rt::parse(c.text, c.picture, out), c.ok) << c.text << " " << c.picture;
    EXPECT_DOUBLE_EQ(out, c.ok ? c.value : -99) << c.text << " " << c.picture;
  }
}

// Whole variables round half away from zero, so 2.5 gives 3 and -2.5 gives -3. A number can
// satisfy the picture and still be refused because the variable cannot hold it: "@n" sets no
// width, but twenty nines exceed an int64.
TEST(Picture, ParsesIntoIntegersAndTexts) {
  int64_t whole = -1;
  EXPECT_TRUE(rt::parse("2.5", "@n3", whole));
  EXPECT_EQ(whole, 3);
  EXPECT_TRUE(rt::parse("-2.5", "@n-3", whole));
  EXPECT_EQ(whole, -3);
  EXPECT_FALSE(rt::parse("99999999999999999999", "@n", whole));
  EXPECT_EQ(whole, -3);

  int16_t counter = 1;
  // 40000 has 5 digits and fits the picture's width of 6, so the refusal comes from the variable,
  // whose largest value is 32767.
  EXPECT_FALSE(rt::parse("40000", "@n_6", counter));  // beyond 16 bits
  EXPECT_EQ(counter, 1);
  EXPECT_TRUE(rt::parse("4", "@n1", counter));
  EXPECT_EQ(counter, 4);

  std::string text = "old";
  EXPECT_TRUE(rt::parse("abcdef", "@s3", text));
  EXPECT_EQ(text, "abc");
  // Into a text, the number is stored without thousands separators and with the picture's two
  // decimals, so "1,234.5" becomes "1234.50".
  EXPECT_TRUE(rt::parse("1,234.5", "@n10.2", text));
  EXPECT_EQ(text, "1234.50");
  EXPECT_TRUE(rt::parse("22/12/2026", "@d6", text));  // a day number, that formats back
  EXPECT_EQ(rt::format(text, "@d6"), "22/12/2026");
  // February has no 31st, so this is refused and the text keeps the day number stored just before,
  // as the next check shows.
  EXPECT_FALSE(rt::parse("31/02/2026", "@d6", text));
  EXPECT_EQ(rt::format(text, "@d6"), "22/12/2026");

  // Two limits apply: the picture lets 5 characters through and the variable keeps 3. Both count
  // characters, so the ñ is not cut in half.
  rt::Text<3> code = "x";
  EXPECT_TRUE(rt::parse("ñandú", "@s5", code));
  EXPECT_EQ(code.str(), "ñan");
}

// Two-digit years from 50 up belong to 1900 and lower ones to 2000, so "1/2/49" is 2049 and
// "1/2/50" is 1950. Separators may differ from the picture's own, but the order of the parts may
// not. "@d12" takes exactly eight digits without separators. 2100 is not a leap year, so its 29
// February is refused.
TEST(Picture, ParsesDates) {
  struct Case {
    const char* text;
    const char* picture;
    bool ok;
    int year, month, day;
  };
  const Case cases[] = {
      {"22/12/2026", "@d6", true, 2026, 12, 22},  {" 22/12/2026 ", "@D6", true, 2026, 12, 22},
      {"22/12/26", "@d6", true, 2026, 12, 22},    {"1/2/49", "@d6", true, 2049, 2, 1},
      {"1/2/50", "@d17", true, 1950, 2, 1},       {"22-12-2026", "@d6", true, 2026, 12, 22},
      {"22.12.2026", "@d17", true, 2026, 12, 22}, {"29/02/2024", "@d6", true, 2024, 2, 29},
      {"2026/12/22", "@d10", true, 2026, 12, 22}, {"2026-12-22", "@d10", true, 2026, 12, 22},
      {"20261222", "@d12", true, 2026, 12, 22},   {"12/22/2026", "@d2", true, 2026, 12, 22},
      {"12/22/26", "@d1", true, 2026, 12, 22},    {"22 12 2026", "@d6_", true, 2026, 12, 22},
      {"31/02/2026", "@d6", false, 0, 0, 0},      {"29/02/2100", "@d6", false, 0, 0, 0},
      {"32/01/2026", "@d6", false, 0, 0, 0},      {"00/01/2026", "@d6", false, 0, 0, 0},
      {"22/13/2026", "@d6", false, 0, 0, 0},      {"22/12", "@d6", false, 0, 0, 0},
      {"22/12/202", "@d6", false, 0, 0, 0},       {"22//2026", "@d6", false, 0, 0, 0},
      {"22/12/2026x", "@d6", false, 0, 0, 0},     {"aa/bb/cccc", "@d6", false, 0, 0, 0},
      {"12/22/2026", "@d6", false, 0, 0, 0},  // month 22
      {"2026122", "@d12", false, 0, 0, 0},        {"20261322", "@d12", false, 0, 0, 0},
      {"2026/12/22", "@d12", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // 7 is neither "no date" nor a date expected below, so an output changed by a refused parse
    // would be noticed.
    rt::Date out = 7;
    EXPECT_EQ(rt::parse(c.text, c.picture, out), c.ok) << c.text << " " << c.picture;
    EXPECT_EQ(out, c.ok ? rt::dateOf(c.year, c.month, c.day) : 7) << c.text << " " << c.picture;
  }
  // Blank input is accepted, not ignored: the output has to change from 7 to 0.
  for (const char* blank : {"", "   "}) {
    rt::Date out = 7;
    EXPECT_TRUE(rt::parse(blank, "@d6", out));
    EXPECT_EQ(out, 0);  // blank is "no date"
  }
}

// Minutes and seconds left out count as zero, so "9" is 09:00. With AM or PM the hour must fit a
// 12-hour clock: "12:00AM" is 0, "12:15PM" stays 12:15, and "13:00PM" is refused.
TEST(Picture, ParsesTimes) {
  struct Case {
    const char* text;
    const char* picture;
    bool ok;
    rt::Time value;
  };
  const Case cases[] = {
      {"09:05", "@t1", true, rt::timeOf(9, 5, 0)},
      {"9:05", "@t1", true, rt::timeOf(9, 5, 0)},
      {"9", "@t1", true, rt::timeOf(9, 0, 0)},
      {"17:30:15", "@t4", true, rt::timeOf(17, 30, 15)},
      {"0905", "@t2", true, rt::timeOf(9, 5, 0)},
      {"173015", "@t5", true, rt::timeOf(17, 30, 15)},
      {"5:30PM", "@t3", true, rt::timeOf(17, 30, 0)},
      {"5:30 pm", "@t3", true, rt::timeOf(17, 30, 0)},
      {"12:00AM", "@t3", true, 0},
      {"12:15PM", "@t3", true, rt::timeOf(12, 15, 0)},
      {"", "@t4", true, 0},
      {"24:00", "@t1", false, 0},
      {"10:60", "@t1", false, 0},
      {"10:30:60", "@t4", false, 0},
      {"13:00PM", "@t3", false, 0},
      {"10:3a", "@t1", false, 0},
      {"1:2:3:4", "@t4", false, 0},
  };
  for (const Case& c : cases) {
    // A negative start value is needed because 0 is a valid result, midnight.
    rt::Time out = -5;
    EXPECT_EQ(rt::parse(c.text, c.picture, out), c.ok) << c.text << " " << c.picture;
    EXPECT_EQ(out, c.ok ? c.value : -5) << c.text << " " << c.picture;
  }
}

TEST(Picture, FormatThenParseGivesTheValueBack) {
  // None has more than two decimals, so "@n-12.2" loses nothing, and the longest, "-987,654.32",
  // takes 11 of the 12 places.
  const double amounts[] = {0, 1, -1, 0.01, 1234.5, -987654.32, 99999.99};
  for (double v : amounts) {
    double back = 0;
    ASSERT_TRUE(rt::parse(rt::format(v, "@n-12.2"), "@n-12.2", back)) << v;
    EXPECT_DOUBLE_EQ(back, v);
  }
  for (const char* picture : {"@d1", "@d2", "@d5", "@d6", "@d10", "@d12", "@d17", "@d6."}) {
    // The dates stay within 1950 to 2049, the years that two digits can name, because "@d1" and
    // "@d5" show no century. A step of 97 days moves through different days and months without
    // trying every date.
    for (rt::Date d = rt::dateOf(1950, 1, 1); d < rt::dateOf(2049, 12, 31); d += 97) {
      rt::Date back = 0;
      ASSERT_TRUE(rt::parse(rt::format(d, picture), picture, back)) << picture << " " << d;
      EXPECT_EQ(back, d) << picture;
    }
  }
  // These pictures show the seconds, and the step is a whole number of seconds, 4711, so no
  // hundredths are lost when the text is parsed back. "@t6" also covers the change between AM and
  // PM.
  for (const char* picture : {"@t4", "@t5", "@t6"}) {
    for (rt::Time t = 0; t < rt::kHundredthsPerDay; t += 4711 * 100) {
      rt::Time back = -1;
      ASSERT_TRUE(rt::parse(rt::format(t, picture), picture, back)) << picture << " " << t;
      EXPECT_EQ(back, t) << picture;
    }
  }
}

}  // namespace

// What the user is told about a refused value: the form the picture expects, with the value
// rewritten that way where it can be.
TEST(Picture, ARefusedValueIsExplainedWithTheExpectedForm) {
  const struct {
    const char* text;
    const char* picture;
    // The hint depends on what is wrong. A lone comma in "12,5" is taken for a decimal point,
    // while in "1.234,50" both marks are swapped, giving 1,234.50. Misplaced groups are written
    // again, so "1,23,456" becomes 123,456. Where the text holds no number, the sample follows the
    // picture: 1,234.50 for two decimals and 1,234 for none.
    const char* hint;
  } cases[] = {
      {"12,5", "@n12.2", "Use el punto para los decimales: 12.5"},
      {" 3,25 ", "@n-12.2", "Use el punto para los decimales: 3.25"},
      {"1.234,50", "@n12.2", "Use la coma para los miles y el punto para los decimales: 1,234.50"},
      {"1,23,456", "@n12.2",
       "La coma separa los miles en grupos de tres cifras; escriba el número así: 123,456"},
      {"-5", "@n12.2", "El campo no admite valores negativos"},
      {"1234567", "@n6", "El número es demasiado grande para el campo"},
      {"doce", "@n10.2", "Escriba un número, por ejemplo 1,234.50"},
      {"doce", "@n6", "Escriba un número, por ejemplo 1,234"},
      {"31/02/2026", "@d6", "Escriba una fecha válida como dd/mm/aaaa, por ejemplo 15/03/2026"},
      {"25:00", "@t1", "Escriba una hora válida como hh:mm"},
      {"12.5", "@n12.2", ""},  // a value the picture takes needs no explanation
  };
  // The last case has an accepted value and expects an empty hint, so an empty answer means there
  // is nothing to explain.
  for (const auto& c : cases)
    EXPECT_EQ(rt::refusalHint(c.text, c.picture), c.hint) << c.text << " " << c.picture;
}
