// The classification fields of the classified summary: the four fields, the queue shared with
// the quotation criteria, the filter "Aceptar" leaves, dates from the calendar, group lookups.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "pavrq/quotations/quotation_criteria.h"
#include "runtime/date.h"

namespace rpttest {
namespace {

constexpr const char* kListTitle = "Seleccion de Campos de Clasificacion";
constexpr const char* kFormTitle = "Asignar Clasificacion";

// The control names repeat between the two windows. In the list ?Button2 opens the form on the
// picked row and ?Button3 finishes with kCompleted; in the form ?Button2 accepts the values and
// ?Button3 opens the calendar. A script step therefore means something only after the window()
// call before it.
class WinclaRQUTest : public ReportWindowTest {
 protected:
  static uint8_t runList(rt::ScriptDisplay& s) {
    return runProcedure(s, pavrq::winclaRQU, gxdata::kNoRequest);
  }
  static void addGroup(const char* code, const char* name) {
    gxdata::GRA_Table GRA;
    GRA.GRUPOART = code;
    GRA.DESCRIPCION = name;
    ok(GRA.insert());
  }
};

// The global queue is filled beforehand with another window's criteria. The rows expected are
// exactly four, each with priority 0 and empty bounds, so anything left over from those criteria
// would fail the comparison.
TEST_F(WinclaRQUTest, StartsFromItsFourFieldsEvenAfterTheQuotationCriteria) {
  for (const auto& r : pavrq::quotations::assignmentCriteria()) GLO::QCL.add(r);
  rt::ScriptDisplay s;
  s.window(kListTitle)
      .expectRows("?Browse:1", {{"0", "NroRequisicion", "", "", "RQU.NRO_RQU"},
                                {"0", "Articulos", "", "", "RQUI.ARTICULO"},
                                {"0", "Fecha Solicitud", "", "", "RQU.F_SOLICITUD"},
                                {"0", "Grupo Articulo", "", "", "ART.GRUPOART"}})
      .press("?Cancel");
  EXPECT_EQ(runList(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

// Only the lower bound is typed; the form copies it to the empty upper one, which is why the
// filter closes the range at A001 on both sides. The other three fields stay at priority 0 and add
// no condition.
TEST_F(WinclaRQUTest, AcceptLeavesTheConditionsOfTheFieldsWithAPriority) {
  addArticle("A001", "Guantes");
  rt::ScriptDisplay s;
  s.window(kListTitle)
      .pickRow("?Browse:1", 2)
      .press("?Button2")
      .window(kFormTitle)
      .type("?QCL:CNS", "1")
      .type("?QCL:DESDE", "A001")
      .expectValue("?QCL:HASTA", "A001")
      .press("?Button2")
      .window(kListTitle)
      .press("?Button3");
  EXPECT_EQ(runList(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(GLO::FILTRADO.str(), "RQUI.ARTICULO >= 'A001' AND RQUI.ARTICULO <= 'A001'");
}

// Only the day is pressed, so the expected March 2026 comes from the month the calendar opens on.
// The form shows the bound as 20.03.2026, while the filter carries the same day as 20260320.
TEST_F(WinclaRQUTest, TheCalendarGivesARequestDateBoundAndFillsTheEmptyUpperOne) {
  rt::ScriptDisplay s;
  s.window(kListTitle)
      .pickRow("?Browse:1", 3)
      .press("?Button2")
      .window(kFormTitle)
      .type("?QCL:CNS", "1")
      .press("?Button3")
      .window("Calendario")
      .press("?Dia20")
      .press("?OK")
      .window(kFormTitle)
      .expectValue("?LOC:FECHAD", "20.03.2026")
      .expectValue("?LOC:FECHAH", "20.03.2026")
      .press("?Button2")
      .window(kListTitle)
      .press("?Button3");
  EXPECT_EQ(runList(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(GLO::FILTRADO.str(), "RQU.F_SOLICITUD >= '20260320' AND RQU.F_SOLICITUD <= '20260320'");
}

// A request date typed by hand: the day number the calendar leaves, or a date in the form the
// window shows; anything else is refused before it can reach the summary's condition.
TEST_F(WinclaRQUTest, ATypedRequestDateBecomesItsDayNumberOrIsRefused) {
  // The form of the request date, typed into from a fresh list (a run leaves its priorities).
  auto typeDate = [](rt::ScriptDisplay& s, const std::string& typed) -> rt::ScriptDisplay& {
    // The queue is global and outlives a run. It is cleared while the script is being built,
    // before runList, so each typed value meets fields without the priority and bounds of the
    // previous round.
    GLO::QCL.clear();
    // Returns the caller's own display, so that each loop can chain its further steps onto the
    // same script.
    return s.window(kListTitle)
        .pickRow("?Browse:1", 3)
        .press("?Button2")
        .window(kFormTitle)
        .type("?QCL:CNS", "1")
        .type("?QCL:DESDE", typed);
  };
  const std::string day = std::to_string(rt::dateOf(2026, 3, 20));
  // Three spellings of one day: with dots, with slashes and as the bare day number. All must end
  // as the same day number in ?QCL:DESDE and so give the same condition.
  for (const std::string& typed : {std::string("20.03.2026"), std::string("20/03/2026"), day}) {
    SCOPED_TRACE(typed);
    rt::ScriptDisplay s;
    typeDate(s, typed)
        .expectValue("?QCL:DESDE", day)
        .expectValue("?LOC:FECHAD", "20.03.2026")
        .expectValue("?LOC:FECHAH", "20.03.2026")
        .press("?Button2")
        .window(kListTitle)
        .press("?Button3");
    EXPECT_EQ(runList(s), gxdata::kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_EQ(GLO::FILTRADO.str(),
              "RQU.F_SOLICITUD >= '20260320' AND RQU.F_SOLICITUD <= '20260320'");
  }
  // A word, a day February does not have, and the yyyymmdd form. The last is refused although the
  // finished condition is written that way: typed digits are read as a day number, not as year,
  // month and day.
  for (const char* typed : {"mañana", "31.02.2026", "20260320"}) {
    SCOPED_TRACE(typed);
    rt::ScriptDisplay s;
    // After the message the form is still open and ?QCL:HASTA is still empty, so a refused lower
    // bound is not copied to the upper one.
    typeDate(s, typed)
        .expectMessage(
            "El valor del campo Desde no es válido. Escriba una fecha válida como "
            "dd.mm.aaaa, por ejemplo 15.03.2026")
        .answer(rt::Button::Ok)
        .window(kFormTitle)
        .expectValue("?QCL:HASTA", "")
        .press("?Cancel")
        .window(kListTitle)
        .press("?Cancel");
    EXPECT_EQ(runList(s), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

// NO-HAY matches neither stored group, so the lookup opens without a button being pressed. Its
// second row, G2, replaces the typed code and also fills the empty upper bound. Both windows are
// then cancelled, hence kCancelled.
TEST_F(WinclaRQUTest, AGroupThatDoesNotExistOpensTheGroupLookup) {
  addGroup("G1", "Aseo");
  addGroup("G2", "Papeleria");
  rt::ScriptDisplay s;
  s.window(kListTitle)
      .pickRow("?Browse:1", 4)
      .press("?Button2")
      .window(kFormTitle)
      .type("?QCL:DESDE", "NO-HAY")
      .window("Grupos de Artículos")
      .pickRow("?Browse:1", 2)
      .press("?Select")
      .window(kFormTitle)
      .expectValue("?QCL:DESDE", "G2")
      .expectValue("?QCL:HASTA", "G2")
      .press("?Cancel")
      .window(kListTitle)
      .press("?Cancel");
  EXPECT_EQ(runList(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

}  // namespace
}  // namespace rpttest
