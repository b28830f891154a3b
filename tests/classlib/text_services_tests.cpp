// The fuzzy matcher's scores and options, and the translator over a window's texts.
#include <gtest/gtest.h>

#include "classlib/fuzzy_matcher.h"
#include "classlib/translator.h"

namespace {

// Scores pairs of texts from 0 to 100, then translates a hand-built window. Exact scores are
// required where the texts count as equal or one of them is empty; near matches get a band, which
// leaves the scoring formula free to change within it. The translator test uses one dictionary,
// first empty and then filled, on the same window, so the first pass must leave the original texts
// in place for the second to find.
TEST(FuzzyMatcherTest, ScoresByOption) {
  struct Case {
    bool ignoreCase, anyOrder;
    const char* pattern;
    const char* text;
    int low, high;  // the score lies in [low, high]
  };
  // The empty cases are not symmetric: an empty pattern scores 100 against a text, while an empty
  // text scores 0 against a pattern.
  const Case cases[] = {
      {false, false, "Tornillo", "Tornillo", 100, 100},
      {false, false, "Tornillo  ", "  Tornillo", 100, 100},
      {false, false, "", "cualquiera", 100, 100},
      {false, false, "algo", "", 0, 0},
      {false, false, "tornillo", "Tornillo", 80, 99},  // one letter differs
      {true, false, "tornillo", "TORNILLO", 100, 100},
      {true, false, "ñandú", "ÑANDÚ", 100, 100},      // Latin-1 letters of UTF-8
      {false, false, "Tornilo", "Tornillo", 80, 99},  // a typing error
      {false, false, "Torn", "Tornillo", 50, 99},     // found inside
      {false, false, "xyz", "Tornillo", 0, 20},
      {false, false, "Juan Perez", "Perez Juan", 0, 79},
      {false, true, "Juan Perez", "Perez  Juan", 100, 100},
      {true, true, "perez juan", "Juan PEREZ", 100, 100},
  };
  for (const Case& c : cases) {
    // A new matcher for each case keeps one case's options from reaching the next.
    classlib::FuzzyMatcher m;
    m.init();
    // Option 1 ignores case and option 2 accepts the words in any order.
    m.setOption(1, c.ignoreCase);
    m.setOption(2, c.anyOrder);
    const int score = m.match(c.pattern, c.text);
    EXPECT_GE(score, c.low) << c.pattern << " / " << c.text;
    EXPECT_LE(score, c.high) << c.pattern << " / " << c.text;
  }
  classlib::FuzzyMatcher m;
  m.init();
  // The pattern's 4 letters cover half of the 8 in "Tornillo" but under a quarter of the 17
  // characters in the longer text.
  EXPECT_LT(m.match("Torn", "Tornillo de acero"), m.match("Torn", "Tornillo"))
      << "a closer length scores higher";
}

// "Bodega :" appears on a prompt and on a display text, so a single dictionary entry has to reach
// both kinds of control.
void fillSample(rt::Window& w) {
  w.add(rt::Control::prompt("?RQU:BODEGA:Prompt", "Bodega :"));
  w.add(rt::Control::button("?Close", "Salir").withTip("Cerrar la ventana"));
  w.add(rt::Control::listBox("?Browse:1", {rt::column("Número", "@s16", 16)}));
  w.add(rt::Control::dropList("?RQU:TIPO_REQ", {{"Stock", "S"}}, {}));
  w.add(rt::Control::displayText("?Texto", "Bodega :"));
  w.display();
}

TEST(TranslatorTest, AnEmptyDictionaryChangesNothingAndEntriesReplaceEveryText) {
  classlib::Translator t;
  t.init();
  rt::Window w("Requisiciones");
  fillSample(w);
  t.translate(w);
  EXPECT_EQ(w.title(), "Requisiciones");
  EXPECT_EQ(w.find("?Close")->text, "Salir");

  for (const auto& [from, to] : {std::pair{"Requisiciones", "Requisitions"},
                                 {"Bodega :", "Warehouse:"},
                                 {"Salir", "Close"},
                                 {"Cerrar la ventana", "Close the window"},
                                 {"Número", "Number"},
                                 {"Stock", "Stock!"}})
    t.add(from, to);
  EXPECT_EQ(t.translate("Salir   "), "Close") << "trailing blanks do not count";
  EXPECT_EQ(t.translate("Otro"), "Otro");
  t.translate(w);
  EXPECT_EQ(w.title(), "Requisitions");
  EXPECT_EQ(w.find("?RQU:BODEGA:Prompt")->text, "Warehouse:");
  EXPECT_EQ(w.find("?Close")->text, "Close");
  EXPECT_EQ(w.find("?Close")->tip, "Close the window");
  EXPECT_EQ(w.find("?Browse:1")->list.columns[0].header, "Number");
  EXPECT_EQ(w.find("?RQU:TIPO_REQ")->entries[0].text, "Stock") << "entries are what users pick";
  // The window was displayed before the translation, so this checks that the text already on
  // screen is renewed.
  EXPECT_EQ(w.find("?Texto")->screen, "Warehouse:");
}

}  // namespace
