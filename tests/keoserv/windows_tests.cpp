// The rights-definition window writes what LEERSCC, LEERSFC and LEERSPR then read, and nothing
// when cancelled; the procedure-information window shows the user's rights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"

namespace {

using keoserv::ControlEntry;
using keoserv::FieldEntry;
using keoserv::Rights;

// The order matters, because pickRow counts from 1: row 2 is ?Button5. ?RQU:BODEGA is in the
// fields list as well, where it has settings of its own.
const std::vector<ControlEntry> kControls{{"?RQU:BODEGA"}, {"?Button5"}, {"?OK"}};
// The second value is the table under which LEERSFC later finds the setting.
const std::vector<FieldEntry> kFields{{"?RQU:BODEGA", "RQU"}, {"?RQU:OBSERVACIONES", "RQU"}};

// Two groups to switch between, and ana as a member of COMP, which is the group the window opens
// with.
class WindowsTest : public keotest::KeoservTest {
 protected:
  void SetUp() override {
    KeoservTest::SetUp();
    ok(keoserv::saveGroup("COMP", "Compras"));
    ok(keoserv::saveGroup("VEND", "Ventas"));
    ok(keoserv::saveUser("ana", "Ana", "COMP", "", true));
    // Rights on the window itself. The change right lets ana edit; a later test swaps this row for
    // view only.
    ok(keoserv::setGroupRights("PAVRQ", "KEO045", "COMP", Rights{0, 1, 0, 0}));
    // The rights that the information window must spell out as Adicionar, Borrar.
    ok(keoserv::setGroupRights("PAVRQ", "pavrq:FrmRQU", "COMP", Rights{1, 0, 1, 0}));
    // Already stored: the window shows it and keeps it unless the user changes it.
    ok(keoserv::setRestriction("PAVRQ", "pavrq:FrmRQU", "?OK", "VEND", "1d"));
  }
  // KEO045 takes only the lists of controls and fields. The procedure it shows is the one the
  // fixture puts in KEO::PROCESO. The script has to be complete before this call, since the window
  // plays it while it runs.
  void runKeo045(rt::ScriptDisplay& s) {
    rt::ScopedDisplay use(s);
    keoserv::KEO045(kControls, kFields);
  }
};

// One session edits two groups and saves once. The edits for COMP must outlast the switch to VEND,
// and the single ?OK has to write both.
TEST_F(WindowsTest, Keo045SavesRestrictionsFieldSettingsAndTheFlagOnAceptar) {
  rt::ScriptDisplay s;
  s.window("Definición de Seguridad")
      .expectValue("?Proceso", "pavrq:FrmRQU")
      .expectValue("?GRUPO", "COMP - Compras")
      .expectValue("?FLAG", "0")
      .expectRows("?Controles", {{"?RQU:BODEGA", "Sin restricción"},
                                 {"?Button5", "Sin restricción"},
                                 {"?OK", "Sin restricción"}})
      .check("?FLAG")
      .pickRow("?Controles", 2)
      .type("?CODIGO", "Deshabilitado")
      .expectRows("?Controles", {{"?RQU:BODEGA"}, {"?Button5", "Deshabilitado", "1D"}, {"?OK"}})
      .pickRow("?Campos", 2)
      .type("?TITULO", "Nota")
      .check("?REQUERIDO")
      .check("?DESHCAMBIO")
      .expectRows("?Campos",
                  {{"?RQU:BODEGA", "RQU", ""},
                   {"?RQU:OBSERVACIONES", "RQU", "Nota", "Requerido, Deshabilitado al cambiar"}})
      // Another group: its stored code shows, by its meaning.
      .type("?GRUPO", "VEND - Ventas")
      .expectRows("?Controles", {{"?RQU:BODEGA"}, {"?Button5"}, {"?OK", "Deshabilitado", "1d"}})
      .pickRow("?Controles", 1)
      .type("?CODIGO", "Oculto")
      .press("?OK");
  runKeo045(s);
  EXPECT_TRUE(s.passed()) << s.report();

  EXPECT_EQ(keoserv::LEERSPR("PAVRQ", "pavrq:FrmRQU"), "1");
  // Deshabilitado picked in the window is stored as 1D, with a capital.
  EXPECT_EQ(keoserv::LEERSCC("PAVRQ", "pavrq:FrmRQU", "?Button5", "COMP"), "1D");
  // ?RQU:BODEGA was restricted only after the switch to VEND, so COMP still has nothing for it and
  // VEND has 1O.
  EXPECT_EQ(keoserv::LEERSCC("PAVRQ", "pavrq:FrmRQU", "?RQU:BODEGA", "COMP"), "  ");
  EXPECT_EQ(keoserv::LEERSCC("PAVRQ", "pavrq:FrmRQU", "?RQU:BODEGA", "VEND"), "1O");
  // The window showed this code by its meaning but nobody changed it, so it keeps its small d and
  // is not rewritten as 1D.
  EXPECT_EQ(keoserv::LEERSCC("PAVRQ", "pavrq:FrmRQU", "?OK", "VEND"), "1d");
  const std::string setting = keoserv::LEERSFC("RQU", "?RQU:OBSERVACIONES", "COMP");
  EXPECT_EQ(rt::clip(keoserv::chars(setting, 1, 20)), "Nota");
  // Character 23 is Requerido and character 25 is Deshabilitado al cambiar; the places between and
  // before stay blank.
  EXPECT_EQ(keoserv::chars(setting, 21, 25), "  1 1");
  // A field that was listed but not edited reads as blanks.
  EXPECT_EQ(keoserv::LEERSFC("RQU", "?RQU:BODEGA", "COMP"), std::string(25, ' '));
}

// Touches the flag, a control and a field, one for each kind of row that ?OK would write.
TEST_F(WindowsTest, Keo045CancelarSavesNothing) {
  rt::ScriptDisplay s;
  s.window("Definición de Seguridad")
      .check("?FLAG")
      .pickRow("?Controles", 2)
      .type("?CODIGO", "Oculto")
      .pickRow("?Campos", 1)
      .check("?OCULTO")
      .press("?Cancel");
  runKeo045(s);
  EXPECT_TRUE(s.passed()) << s.report();
  // A blank and not 0: cancelling must not even store the flag as off.
  EXPECT_EQ(keoserv::LEERSPR("PAVRQ", "pavrq:FrmRQU"), " ");
  EXPECT_EQ(keoserv::LEERSCC("PAVRQ", "pavrq:FrmRQU", "?Button5", "COMP"), "  ");
  EXPECT_EQ(keoserv::LEERSFC("RQU", "?RQU:BODEGA", "COMP"), std::string(25, ' '));
}

TEST_F(WindowsTest, Keo045WithoutChangeRightsOnlyLooks) {
  // Takes the place of the row from SetUp, leaving the view-only right without the change right.
  ok(keoserv::setGroupRights("PAVRQ", "KEO045", "COMP", Rights{0, 0, 0, 1}));
  rt::ScriptDisplay s;
  // The title tells the user about the mode. The group can still be switched, so the restrictions
  // of other groups can be looked at.
  s.window("Definición de Seguridad (solo consulta)")
      .type("?GRUPO", "VEND - Ventas")
      .expectRows("?Controles", {{"?RQU:BODEGA"}, {"?Button5"}, {"?OK", "Deshabilitado"}})
      .expect([](rt::Window& w) -> std::string {
        // An empty text means the check passed; any other text is the reason for the failure.
        return w.find("?CODIGO")->readOnly && w.find("?FLAG")->readOnly ? "" : "editable";
      })
      .press("?OK");
  runKeo045(s);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(WindowsTest, Keo045RefusesAUserWithoutRightsOnIt) {
  // beto-like own rows do not exist for ana, so without the group's row she has no rights on
  // KEO045.
  ok(keoserv::removeRights("PAVRQ", "KEO045", "COMP", ""));
  rt::ScriptDisplay s;
  // The script holds a message and no window, as the refusal comes before the definition window
  // opens.
  s.expectMessage("No tiene derechos para definir la seguridad de los procedimientos.")
      .answer(rt::Button::Ok);
  runKeo045(s);
  EXPECT_TRUE(s.passed()) << s.report();
}

// Covers a procedure with a group row and one without any row, which must read sin derechos
// instead of an empty field.
TEST_F(WindowsTest, TraertfShowsTheProcedureAndTheUsersRights) {
  struct {
    const char* procedure;
    const char* rights;
  } cases[] = {
      {"pavrq:FrmRQU", "Adicionar, Borrar"},
      {"pavrq:BrwRQU", "sin derechos"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.procedure);
    std::string underscored = c.procedure;
    // Replaces the first colon, so each procedure in the table above needs one; without it find
    // gives npos, which is no valid index.
    underscored[underscored.find(':')] = '_';
    rt::ScriptDisplay s;
    s.window("Información del Procedimiento")
        .expectValue("?Nombre", underscored)
        .expectValue("?Procedimiento", c.procedure)
        .expectValue("?Aplicacion", "PAVRQ")
        .expectValue("?Modulo", "PAVRQ")
        .expectValue("?Usuario", "ana")
        .expectValue("?Derechos", c.rights)
        .press("?Close");
    {
      rt::ScopedDisplay use(s);
      // No lookup here yields 9: the stored row of FrmRQU would give 1. The 9 that is left
      // afterwards proves that showing the rights of one procedure does not disturb those of the
      // running one.
      KEO::A_ADI = 9;
      keoserv::O_TRAERTF(underscored, "PAVRQ", "PAVRQ", c.procedure);
    }
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_EQ(KEO::A_ADI, 9) << "the rights of the procedure that asked are kept";
  }
}

}  // namespace
