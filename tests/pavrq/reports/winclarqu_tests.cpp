// The classification fields of the classified summary: the four fields, the queue shared with
// the quotation criteria, the filter "Aceptar" leaves, dates from the calendar, group lookups.
#include <gtest/gtest.h>

#include "fixture.h"
#include "pavrq/quotations/quotation_criteria.h"

namespace rpttest {
namespace {

constexpr const char* kListTitle = "Seleccion de Campos de Clasificacion";
constexpr const char* kFormTitle = "Asignar Clasificacion";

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
