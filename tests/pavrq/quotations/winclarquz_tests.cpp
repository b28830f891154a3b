// The classification fields of a quotation run: the seven fields, priorities and their order,
// and the checks and lookups of each bound.
#include <gtest/gtest.h>

#include "fixture.h"

namespace ctztest {
namespace {

// Each test queues window steps on a scripted display, lets runCriteria play them, then checks the
// answer, the script's report and the rows left in GLO::QCL. That queue is the state the tests
// share with the window: the fixture clears it and the window fills an empty one. The display
// counts rows from 1 and the queue from 0, so row 7 of the list is GLO::QCL.at(6) as long as no
// priority has reordered it.
class ClassificationTest : public QuotationTest {
 protected:
  static uint8_t runCriteria(rt::ScriptDisplay& s) {
    return runProcedure(s, pavrq::winclaRQUZ, gxdata::kNoRequest);
  }
  // Gives row `row` of the list priority `priority` (bounds left blank).
  static void prioritise(rt::ScriptDisplay& s, int row, const char* priority) {
    // These steps are only queued; they run when runCriteria plays the script. They end back on
    // the list, so calls can follow each other, and `row` counts in the list as the earlier calls
    // left it.
    s.window(kCriteriaTitle)
        .pickRow("?Browse:1", row)
        .press("?Button2")
        .window(kFieldTitle)
        .type("?QCL:CNS", priority)
        .press("?Button2");
  }
  static std::vector<std::string> names() {
    std::vector<std::string> v;
    for (const auto& r : GLO::QCL) v.push_back(r.CLASIFICA.str() + "=" + std::to_string(r.CNS));
    return v;
  }
};

TEST_F(ClassificationTest, AnEmptyListStartsFromTheSevenFieldsAndAcceptWithoutPrioritySaysSo) {
  rt::ScriptDisplay s;
  s.window(kCriteriaTitle)
      .expectRows("?Browse:1", {{"0", "NroRequisicion", "", "", " RQUZ.NRO_RQU"},
                                {"0", "Via", "", "", "RQUZ.VIA"},
                                {"0", "Grupo Suministro", "", "", " RQUZ.UPG"},
                                {"0", "Comprador", "", "", " RQUZ.COMPRADOR"},
                                {"0", "Tipo Requisicion", "", "", "RQUZ.TIPO_REQ"},
                                {"0", "Articulo", "", "", " RQUZ.ARTICULO"},
                                {"0", "Proveedor", "", "", " RQUZ.IDTERCERO"}})
      .press("?Button3")
      .expectMessage("No Indico Clasificacion")
      .caption("")
      .icon(rt::Icon::Exclamation)
      .answer(rt::Button::Ok);
  // The warning does not hold the window open: the run still answers completed, and the seven rows
  // stay in the queue.
  EXPECT_EQ(runCriteria(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(GLO::QCL.size(), 7u);
}

TEST_F(ClassificationTest, PrioritiesReorderTheListAfterTheRowsLeftAtZero) {
  rt::ScriptDisplay s;
  // The row is 1 in all three calls because a row given a priority drops below those at zero:
  // after the first call Via is on top, after the second Grupo Suministro. Rows still at zero keep
  // their order among themselves.
  prioritise(s, 1, "3");  // NroRequisicion moves to the end
  prioritise(s, 1, "1");  // then Via
  prioritise(s, 1, "2");  // then Grupo Suministro
  s.window(kCriteriaTitle).press("?Button3");
  EXPECT_EQ(runCriteria(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(names(), (std::vector<std::string>{"Comprador=0", "Tipo Requisicion=0", "Articulo=0",
                                               "Proveedor=0", "Via=1", "Grupo Suministro=2",
                                               "NroRequisicion=3"}));
}

TEST_F(ClassificationTest, CancelKeepsWhatWasSavedAndTheFormsCancelWritesNothing) {
  rt::ScriptDisplay s;
  s.window(kCriteriaTitle)
      .pickRow("?Browse:1", 7)
      .press("?Button2")
      .window(kFieldTitle)
      .type("?QCL:CNS", "4")
      .press("?Cancel")
      .window(kCriteriaTitle)
      .press("?Cancel");
  EXPECT_EQ(runCriteria(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  // No priority was saved, so the list was not reordered and index 6 is still the row edited; the
  // 4 typed is gone.
  EXPECT_EQ(GLO::QCL.at(6).CNS, 0);
}

TEST_F(ClassificationTest, ABoundThatExistsIsTakenAndFillsAnEmptyUpperBound) {
  // The buyer has to exist, or typing E001 would open the lookup instead of filling the upper
  // bound.
  addEmployee("E001", "PEREZ", "ANA", "COMPRADOR");
  rt::ScriptDisplay s;
  s.window(kCriteriaTitle)
      .pickRow("?Browse:1", 4)
      .press("?Button2")
      .window(kFieldTitle)
      .type("?QCL:DESDE", "E001")
      .expectValue("?QCL:HASTA", "E001")
      .type("?QCL:HASTA", "E001")
      .press("?Button2")
      .window(kCriteriaTitle)
      .press("?Cancel");
  EXPECT_EQ(runCriteria(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  // The bounds survive the cancelled list because the form had already saved them into the queue.
  EXPECT_EQ(GLO::QCL.at(3).DESDE.str(), "E001");
  EXPECT_EQ(GLO::QCL.at(3).HASTA.str(), "E001");
  EXPECT_EQ(GLO::STRING.str(), "Comprador") << "the buyer lookup offers buyers";
}

TEST_F(ClassificationTest, ABoundThatDoesNotExistOpensTheLookupAndCancellingKeepsTheFocus) {
  rt::ScriptDisplay s;
  // The fixture adds only P1 and P2, so ZZ is unknown. A refused lower bound is not copied to the
  // upper one, which stays blank.
  s.window(kCriteriaTitle)
      .pickRow("?Browse:1", 7)
      .press("?Button2")
      .window(kFieldTitle)
      .type("?QCL:DESDE", "ZZ")
      .window("Proveedores")
      .press("?Close")
      .window(kFieldTitle)
      .expectFocus("?QCL:DESDE")
      .expectValue("?QCL:HASTA", "")
      .press("?Cancel")
      .window(kCriteriaTitle)
      .press("?Cancel");
  EXPECT_EQ(runCriteria(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(ClassificationTest, TheLookupButtonPutsTheChosenRowIntoItsBound) {
  rt::ScriptDisplay s;
  // ?Button4 serves the upper bound, and filling works in one direction only: a chosen HASTA
  // leaves DESDE blank. Accepting still warns, since a bound without a priority does not count as
  // a classification.
  s.window(kCriteriaTitle)
      .pickRow("?Browse:1", 7)
      .press("?Button2")
      .window(kFieldTitle)
      .press("?Button4")
      .window("Proveedores")
      .pickRow("?Browse:1", 2)
      .press("?Select")
      .window(kFieldTitle)
      .expectValue("?QCL:HASTA", "P2")
      .expectValue("?QCL:DESDE", "")
      .press("?Button2")
      .window(kCriteriaTitle)
      .press("?Button3")
      .expectMessage("No Indico Clasificacion")
      .answer(rt::Button::Ok);
  EXPECT_EQ(runCriteria(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(GLO::QCL.at(6).HASTA.str(), "P2");
}

TEST_F(ClassificationTest, TheRequisitionKindTakesAnyBoundWithoutLookup) {
  rt::ScriptDisplay s;
  // Row 5 is Tipo Requisicion. With both lookup buttons hidden, a text that matches nothing is
  // accepted, and it still fills the empty upper bound.
  s.window(kCriteriaTitle)
      .pickRow("?Browse:1", 5)
      .press("?Button2")
      .window(kFieldTitle)
      .expectHidden("?Button3")
      .expectHidden("?Button4")
      .type("?QCL:DESDE", "cualquier")
      .expectValue("?QCL:HASTA", "cualquier")
      .press("?Button2")
      .window(kCriteriaTitle)
      .press("?Cancel");
  EXPECT_EQ(runCriteria(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(GLO::QCL.at(4).DESDE.str(), "cualquier");
}

}  // namespace
}  // namespace ctztest
