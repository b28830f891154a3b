/*
 * Checks the fixed-width text type and the free functions for clipping and changing case on UTF-8
 * strings. Widths count characters, not bytes, and the cases follow a value through assignment,
 * conversion between widths, comparison without trailing blanks, and case mapping. Tables hold
 * inputs beside expected results, so a new case is one more row.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(Text, AssignCutsToWidthInCharactersAndAtTheFirstNul) {
  struct Case {
    std::string input;
    size_t width;
    std::string kept;
  };
  const Case cases[] = {
      {"abcdef", 3, "abc"},  {"ab", 5, "ab"},
      {"", 3, ""},           {"ñandú", 3, "ñan"},  // two-byte letters count once
      {"áéíóú", 2, "áé"},                          // never half a character
      {"a€b", 2, "a€"},                            // three-byte character
      {"ab\0cd"s, 10, "ab"},                       // the text ends at its terminating zero
      {"\0abc"s, 10, ""},    {"abcdef\0gh"s, 3, "abc"},
  };
  for (const Case& c : cases) {
    rt::Text<64> t;
    t.assign(c.input, c.width);
    EXPECT_EQ(t.str(), c.kept) << "width " << c.width;
  }
}

TEST(Text, TextOfWidthNConvertsAndCuts) {
  // The s suffix keeps the embedded zero inside the string, so the cut to "ab" is made by the
  // conversion and not by the literal.
  rt::Text<3> code = "ab\0cd"s;
  EXPECT_EQ(code.str(), "ab");
  code = "ñandú";
  EXPECT_EQ(code.str(), "ñan");
  rt::Text<2> shorter = code;  // from a wider text
  EXPECT_EQ(shorter.str(), "ña");
  // A null pointer is accepted as an empty text and replaces the earlier content.
  const char* none = nullptr;
  code = none;
  EXPECT_TRUE(code.blank());
}

TEST(Text, ComparisonIgnoresTrailingBlanks) {
  EXPECT_EQ(rt::Text<5>("1"), "1   ");
  EXPECT_EQ(rt::Text<5>("1  "), rt::Text<3>("1"));
  EXPECT_LT(rt::Text<1>(" "), rt::Text<1>("1"));  // a blank code sorts below "1"
  EXPECT_LT(rt::Text<5>("A"), "B");
  EXPECT_LT(rt::Text<5>("AB"), "ABC");
  EXPECT_NE(rt::Text<5>(" A"), "A");  // leading blanks count
  EXPECT_EQ(rt::clip("ab  "), "ab");
}

TEST(Text, CaseMappingCoversSpanishLetters) {
  struct Case {
    const char* small;
    const char* capital;
  };
  const Case cases[] = {
      {"ñandú", "ÑANDÚ"},
      {"áéíóúüñ", "ÁÉÍÓÚÜÑ"},
      {"año 2026, código", "AÑO 2026, CÓDIGO"},
      {"àâçèêëîïôûæøåð", "ÀÂÇÈÊËÎÏÔÛÆØÅÐ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::upper(c.small), c.capital);
    EXPECT_EQ(rt::lower(c.capital), c.small);
  }
  // Signs and letters without a partner in the range stay, as does anything outside it.
  for (const char* same : {"÷×ßÿ", "€ő—", "123 -_."}) {
    EXPECT_EQ(rt::upper(same), same);
    EXPECT_EQ(rt::lower(same), same);
  }
  EXPECT_EQ(rt::Text<5>("ñandú").upper(), "ÑANDÚ");
}

TEST(Text, EveryLatin1LetterRoundTrips) {
  // In UTF-8 the small letters à to þ are 0xC3 followed by 0xA0 to 0xBE, and each capital has a
  // second byte 0x20 lower: ñ is C3 B1, Ñ is C3 91. The skipped ÷ would pair with ×, which is no
  // letter.
  for (int second = 0xA0; second <= 0xBE; ++second) {
    if (second == 0xB7) continue;  // ÷
    const std::string small{static_cast<char>(0xC3), static_cast<char>(second)};
    const std::string capital{static_cast<char>(0xC3), static_cast<char>(second - 0x20)};
    EXPECT_EQ(rt::upper(small), capital) << std::hex << second;
    EXPECT_EQ(rt::lower(capital), small) << std::hex << second;
  }
}

}  // namespace
