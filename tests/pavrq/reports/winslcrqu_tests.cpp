// The range window: its two modes, the range and its checks, and what "Aceptar" opens.
#include <gtest/gtest.h>

#include "fixture.h"

namespace rpttest {
namespace {

constexpr const char* kPrintTitle = "Impresion de Requisiciones";
// The same text as kQueryTitle, but a different window: this is the range window in consultation
// mode, the other is the query it opens. A script tells them apart only by the order of its steps.
constexpr const char* kConsultTitle = "Consulta de Requisiciones";
constexpr const char* kQueryTitle = "Consulta de Requisiciones";

class WinSlcRQUTest : public ReportWindowTest {
 protected:
  static uint8_t runWindow(rt::ScriptDisplay& s, const char* mode) {
    // The procedure takes its mode from this global, not from an argument. Closing the window
    // empties it, so it has to be set again before each run.
    GLO::VARIABLEALFA = mode;
    return runProcedure(s, pavrq::WinSlcRQU, gxdata::kNoRequest);
  }
};

TEST_F(WinSlcRQUTest, TheModeLetterChoosesTheTitleAndTheRangeControls) {
  struct Case {
    const char* mode;
    const char* title;
    bool rangeHidden;
  };
  // Lower-case "c" counts as consultation, and an empty mode falls back to printing like "I".
  // Consultation hides the range controls checked below; printing shows them.
  for (const Case& c : {Case{"C", kConsultTitle, true}, Case{"c", kConsultTitle, true},
                        Case{"I", kPrintTitle, false}, Case{"", kPrintTitle, false}}) {
    SCOPED_TRACE(c.mode);
    rt::ScriptDisplay s;
    s.window(c.title)
        .expectValue("?GLO:ESTADORQU", "Generales")
        .expectValue("?GLO:IMPRIMEDET", "1")
        .expectHidden("?glo:Nro_d", c.rangeHidden)
        .expectHidden("?CallLookup:2", c.rangeHidden)
        .expectHidden("?GLO:SALTO", c.rangeHidden)
        .expectHidden("?String1", c.rangeHidden)
        .press("?Close");
    EXPECT_EQ(runWindow(s, c.mode), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_TRUE(GLO::VARIABLEALFA.blank()) << "closing empties the mode";
  }
}

// The rights window lists the controls an administrator may restrict in the window's own order.
TEST_F(WinSlcRQUTest, TheRightsWindowListsItsControlsInTheWindowsOwnOrder) {
  allow("KEO045", keoserv::Rights{1, 1, 0, 0});
  rt::ScriptDisplay s;
  // The sequence of the names is part of the check, not just their presence: moving a control
  // within the window's order means changing this list too.
  pavrqtest::expectRestrictable(s, kPrintTitle,
                                {{"?CallLookup:2"},
                                 {"?glo:Nro_d"},
                                 {"?CallLookup"},
                                 {"?glo:nro_h"},
                                 {"?Close"},
                                 {"?Button3"}})
      .press("?Close");
  runWindow(s, "I");
  EXPECT_TRUE(s.passed()) << s.report();
}

// Requisition 0001 exists, so typing it opens no query and the last number is the only thing
// wanting when ?Button3 is pressed. After the message the focus goes to the first number, although
// that one is filled.
TEST_F(WinSlcRQUTest, PrintingWithoutARangeAsksForItAndStaysOpen) {
  addRequisition("K1", "0001");
  rt::ScriptDisplay s;
  s.window(kPrintTitle)
      .type("?glo:Nro_d", "0001")
      .press("?Button3")
      .expectMessage("Indique campos solicitados")
      .caption("Revise")
      .icon(rt::Icon::Exclamation)
      .answer(rt::Button::Ok)
      .window(kPrintTitle)
      .expectFocus("?glo:Nro_d")
      .press("?Close");
  EXPECT_EQ(runWindow(s, "I"), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

// 0001 is stored and passes silently; 0099 is not, so the query opens by itself. Closing it
// without a choice puts the focus back on the last number. The first number stays in GLO::NRO_D
// even after the window is cancelled.
TEST_F(WinSlcRQUTest, ANumberThatExistsIsTakenAndOneThatDoesNotOpensTheQuery) {
  addRequisition("K1", "0001");
  rt::ScriptDisplay s;
  s.window(kPrintTitle)
      .type("?glo:Nro_d", "0001")
      .type("?glo:nro_h", "0099")
      .window(kQueryTitle)
      .press("?Close")
      .window(kPrintTitle)
      .expectFocus("?glo:nro_h")
      .press("?Close");
  EXPECT_EQ(runWindow(s, "I"), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(GLO::NRO_D.str(), "0001");
}

// The second row is picked so that the expected 0002 differs from the first row's number; both
// ends of the range must then show it.
TEST_F(WinSlcRQUTest, TheFirstNumbersLookupProposesItAsTheLastToo) {
  addRequisition("K1", "0001");
  addRequisition("K2", "0002");
  rt::ScriptDisplay s;
  s.window(kPrintTitle)
      .press("?CallLookup")
      .window(kQueryTitle)
      .pickRow("?Browse:1", 2)
      .press("?Select")
      .window(kPrintTitle)
      .expectValue("?glo:Nro_d", "0002")
      .expectValue("?glo:nro_h", "0002")
      .press("?Close");
  EXPECT_EQ(runWindow(s, "I"), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(WinSlcRQUTest, ChoosingAStateEmptiesTheRangeAndConsultationNeverAsksForIt) {
  addRequisition("K1", "0001");
  // Set before the run so that the blank check at the end has something to lose: the number must
  // be gone once a state has been chosen. With the range empty, ?Button3 in consultation mode
  // still goes straight to the query.
  GLO::NRO_D = "0001";
  rt::ScriptDisplay s;
  s.window(kConsultTitle)
      .type("?GLO:ESTADORQU", "Asignadas")
      .press("?Button3")
      .window(kQueryTitle)
      .press("?Close")
      .window(kConsultTitle)
      .press("?Close");
  EXPECT_EQ(runWindow(s, "C"), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_TRUE(GLO::NRO_D.blank());
  EXPECT_EQ(GLO::ESTADORQU.str(), "Asignadas") << "the state word stays for the next window";
}

// No number is typed, and the state is written in lower case. With a state that needs a range, the
// same press in print mode would bring the message that PrintingWithoutARangeAsksForItAndStaysOpen
// expects.
TEST_F(WinSlcRQUTest, TotalsInAnyCaseNeverAskForTheRange) {
  RecordingDisplay s;
  s.window(kPrintTitle).type("?GLO:ESTADORQU", "totalizadas").press("?Button3");
  s.window(kPrintTitle).expectValue("?GLO:ESTADORQU", "totalizadas").press("?Close");
  EXPECT_EQ(runWindow(s, "I"), gxdata::kCancelled);
  // Compares each recorded box, so the request for a range is caught wherever in the run it
  // appears.
  for (const auto& box : s.boxes) EXPECT_NE(box.text, "Indique campos solicitados");
}

}  // namespace
}  // namespace rpttest
