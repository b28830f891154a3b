// The suppliers of the supply groups: the list shows the rows of the user's company and
// warehouse only, with a blank name for a group or supplier that is gone, positions by its
// locator; the form checks group and supplier against their tables with their lookups and
// takes its title from the request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/procedure_fixture.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/supplygroups/supplygroups.h"
#include "runtime/window/keys.h"

namespace {

using gxdata::kCancelled;
using gxdata::kCompleted;
using pavrqtest::RecordingDisplay;

constexpr const char* kBrowseTitle = "Grupos de Suministros por Proveedor";
constexpr const char* kList = "?Browse:1";

// Stores a small set of groups, suppliers and the rows that link them, spread over two companies
// and two warehouses, so that each test can tell the user's own rows from the others.
class SupplyGroupsTest : public pavrqtest::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is asked for here
    // before anything is stored.
    if (HasFatalFailure()) return;
    // These three globals stand for the signed-in user. Company C01 with warehouse 01 selects four
    // of the six link rows stored below.
    GLO::CIAUSR = "C01";
    GLO::IDSEDE = "S1";
    GLO::BODEGA = "01";
    allow("pAVRQ:BrwGSAP", pavrqtest::kAllRights);
    allow("pavrq:FrmGSAP", pavrqtest::kAllRights);
    addGroup("C01", "01", "FE");
    addGroup("C01", "01", "EL");
    addGroup("C01", "02", "FE");
    addSupplier("P001");
    addSupplier("P002");
    addSupplier("P003");
    // P002 with rank 2 is stored before P001 with rank 1, so a list in order of insertion would
    // not pass for one in order of rank.
    addServes("C01", "01", "FE", "P002", 2);
    addServes("C01", "01", "FE", "P001", 1);
    addServes("C01", "01", "EL", "P009", 1);  // a supplier that is gone
    addServes("C01", "01", "QQ", "P001", 1);  // a group that is gone
    addServes("C01", "02", "FE", "P003", 1);  // another warehouse
    addServes("C02", "01", "FE", "P003", 1);  // another company
  }

  static void addGroup(const char* company, const char* warehouse, const char* group) {
    gxdata::GSA_Table GSA;
    GSA.COMPANIA = company;
    GSA.BODEGA = warehouse;
    GSA.UPG = group;
    GSA.DESCRIPCION = std::string("Grupo ") + group;
    ok(GSA.insert());
  }
  static void addSupplier(const char* code) {
    // The counter is static and goes on through all the tests of the process, so each supplier
    // gets a number of its own.
    static int32_t number = 0;
    gxdata::PRO_Table PRO;
    PRO.CNSPRO = ++number;
    PRO.IDTERCERO = code;
    PRO.RAZONSOCIAL = std::string("Proveedor ") + code;
    ok(PRO.insert());
  }
  // Group and supplier are not looked up before the insert, which lets SetUp store links to a
  // group or a supplier that does not exist.
  static void addServes(const char* company, const char* warehouse, const char* group,
                        const char* supplier, double rank) {
    gxdata::GSAP_Table GSAP;
    GSAP.COMPANIA = company;
    GSAP.BODEGA = warehouse;
    GSAP.UPG = group;
    GSAP.IDTERCERO = supplier;
    GSAP.INDICE = rank;
    ok(GSAP.insert());
  }
  // Counts the rows by walking the key from the first one of the company and warehouse. next()
  // does not stop at the end of that range, so both fields are compared after each step; if
  // positioning fails the count is 0.
  static int rowsOf(const char* company, const char* warehouse) {
    gxdata::GSAP_Table GSAP;
    GSAP.COMPANIA = company;
    GSAP.BODEGA = warehouse;
    int n = 0;
    if (GSAP.set(GSAP.GSAPLLAVE, 2).ok())
      while (GSAP.next().ok() && GSAP.COMPANIA == company && GSAP.BODEGA == warehouse) ++n;
    return n;
  }
  static uint8_t browse(rt::ScriptDisplay& s) {
    return pavrqtest::runProcedure(s, pavrq::BrwGSAP, gxdata::kNoRequest);
  }
};

// The order expected is group first and rank within it: EL, FE with P001 before P002, then QQ.
// P009 and QQ have lost their master records, and their rows stay in the list with an empty name.
// The two P003 rows belong elsewhere and must not appear.
TEST_F(SupplyGroupsTest, ListsTheWarehousesRowsByGroupAndRankWithBlankNamesForWhatIsGone) {
  RecordingDisplay s;
  s.window(kBrowseTitle)
      .expectText("?Tab:1", "Por Grupo")
      .expectText("?GSAP:UPG:Prompt", "Grupo :")
      .expectRows(kList, {{"EL", "Grupo EL", "P009", ""},
                          {"FE", "Grupo FE", "P001", "Proveedor P001"},
                          {"FE", "Grupo FE", "P002", "Proveedor P002"},
                          {"QQ", "", "P001", "Proveedor P001"}})
      .expect([](rt::Window& w) -> std::string {
        const rt::ListModel& l = w.find(kList)->list;
        if (l.groups.size() != 2 || l.groups[0].header != "Grupo" ||
            l.groups[1].header != "Proveedor")
          return "column groups";
        return l.columns[4].header == "Indice" ? "" : "header " + l.columns[4].header;
      })
      .type("?GSAP:UPG", "F")
      .expect([](rt::Window& w) -> std::string {
        const rt::ListModel& l = w.find(kList)->list;
        // Typing only "F" has to land on the first FE row, which is P001 because its rank is
        // lower. selectedRow() is tested for null first, so a list without a selection is reported
        // and not dereferenced.
        const rt::ListRow* row = l.selectedRow();
        return row && row->cells[0] == "FE" && row->cells[2] == "P001" ? "" : "not on FE/P001";
      })
      .press("?Close");
  EXPECT_EQ(browse(s), kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

// Each field is first given an unknown code, whose lookup is closed without choosing, and the
// focus must return to that field. The group is then put right by typing, the supplier through its
// lookup button, and both times the name beside the code has to follow.
TEST_F(SupplyGroupsTest, InsertChecksGroupAndSupplierWithTheirLookupsAndSavesInTheWarehouse) {
  RecordingDisplay s;
  s.window(kBrowseTitle)
      .press("?Insert:3")
      .window("Adicionar un registro")
      .expectValue("?GSAP:BODEGA", "01")
      .type("?GSAP:UPG", "ZZ")
      .window("Grupos de Suministro")
      .closeWindow()
      .window("Adicionar un registro")
      .expectFocus("?GSAP:UPG")
      .type("?GSAP:UPG", "EL")
      .expectValue("?GSA:DESCRIPCION", "Grupo EL")
      .type("?GSAP:IDTERCERO", "")  // blank and not required: no lookup
      .type("?GSAP:IDTERCERO", "P777")
      .window("Proveedores")
      .closeWindow()
      .window("Adicionar un registro")
      .expectFocus("?GSAP:IDTERCERO")
      .press("?CallLookup:2")
      .window("Proveedores")
      .type("?LOC:LOCALIZADOR", "P003")
      .press("?Select")
      .window("Adicionar un registro")
      .expectValue("?GSAP:IDTERCERO", "P003")
      .expectValue("?PRO:RAZONSOCIAL", "Proveedor P003")
      .type("?GSAP:INDICE", "3.5")
      .press("?OK")
      .window(kBrowseTitle)
      .expectRowCount(kList, 5)
      .press("?Close");
  // Leaving the list with ?Close gives kCancelled even though a row was saved in the form; the
  // record read below is the proof of the insert.
  EXPECT_EQ(browse(s), kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  gxdata::GSAP_Table GSAP;
  GSAP.COMPANIA = "C01";
  GSAP.BODEGA = "01";
  GSAP.UPG = "EL";
  GSAP.IDTERCERO = "P003";
  // The row is fetched by company, warehouse, group and supplier, so it is found only if the form
  // stored it under the user's company and warehouse.
  ASSERT_TRUE(GSAP.get(GSAP.GSAPLLAVE).ok());
  EXPECT_EQ(GSAP.INDICE, 3.5);
  // The other warehouse still has its single row from SetUp.
  EXPECT_EQ(rowsOf("C01", "02"), 1);
}

// Closing the lookup leaves P777 in the field. ?OK must check it again and open the lookup once
// more instead of saving, after which the form is still open and can be cancelled.
TEST_F(SupplyGroupsTest, ACodeTypedAndNeverChosenCannotBeSaved) {
  // The form is run directly here, without the list, and the call below passes no request, so the
  // request is set in the global beforehand.
  gxdata::GLOBALREQUEST = gxdata::kInsert;
  RecordingDisplay s;
  s.window("Adicionar un registro")
      .type("?GSAP:UPG", "FE")
      .type("?GSAP:IDTERCERO", "P777")
      .window("Proveedores")
      .closeWindow()
      .window("Adicionar un registro")
      .press("?OK")
      .window("Proveedores")
      .closeWindow()
      .window("Adicionar un registro")
      .expectFocus("?GSAP:IDTERCERO")
      .press("?Cancel");
  EXPECT_EQ(pavrqtest::runProcedure(s, pavrq::FrmGSAP), kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  // Four is the number SetUp stored for this warehouse, so nothing was added.
  EXPECT_EQ(rowsOf("C01", "01"), 4);
}

TEST_F(SupplyGroupsTest, TheFormsTitleFollowsTheRequest) {
  struct Case {
    uint8_t request;
    const char* title;
  };
  // Change and view open the form under their own titles and show both names. Delete asks for
  // confirmation without the script meeting a window, and answering No ends in kCancelled like the
  // other two.
  for (const Case c :
       {Case{gxdata::kChange, "Cambiar un Registro"}, Case{gxdata::kView, "Ver registro"},
        Case{gxdata::kDelete, "Registro de Grupos de Suministros por Proveedor"}}) {
    SCOPED_TRACE(c.title);
    // The form works on the record in this shared buffer, so the row has to be read into it before
    // each run.
    auto& GSAP = gxdata::GSAP();
    GSAP.COMPANIA = "C01";
    GSAP.BODEGA = "01";
    GSAP.UPG = "FE";
    GSAP.IDTERCERO = "P001";
    ASSERT_TRUE(GSAP.get(GSAP.GSAPLLAVE).ok());
    RecordingDisplay s;
    if (c.request == gxdata::kDelete) {
      s.expectMessage("¿Confirma que desea borrar este registro?").answer(rt::Button::No);
    } else {
      s.window(c.title)
          .expectValue("?GSA:DESCRIPCION", "Grupo FE")
          .expectValue("?PRO:RAZONSOCIAL", "Proveedor P001")
          .press("?Cancel");
    }
    EXPECT_EQ(pavrqtest::runProcedure(s, pavrq::FrmGSAP, c.request), kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

// The rights window (Alt+F12) lists what can be restricted in window order: the list's locator
// after its buttons, and the form's fields and lookup buttons as they stand.
TEST_F(SupplyGroupsTest, TheRightsWindowListsTheRestrictableControlsInWindowOrder) {
  // The rights window is a procedure with rights of its own, which the fixture's SetUp does not
  // grant.
  allow("KEO045", keoserv::Rights{1, 1, 0, 0});
  RecordingDisplay s;
  // The key is pressed once over the list and once over the form, each time followed by a question
  // answered with Yes. Cancelling the rights window returns to the window it was opened from. In
  // the form, ?Campos holds only the four fields of GSAP; the group and supplier names, which come
  // from other tables, are not in it.
  s.window(kBrowseTitle)
      .alertKey(rt::kAltF12)
      .answer(rt::Button::Yes)
      .window("Definición de Seguridad")
      .expectRows("?Controles", {{"?Select:2"},
                                 {"?Insert:3"},
                                 {"?Change:3"},
                                 {"?Delete:3"},
                                 {"?GSAP:UPG"},
                                 {"?Close"},
                                 {"?Help"}})
      .press("?Cancel")
      .window(kBrowseTitle)
      .press("?Insert:3")
      .window("Adicionar un registro")
      .alertKey(rt::kAltF12)
      .answer(rt::Button::Yes)
      .window("Definición de Seguridad")
      .expectRows("?Controles", {{"?GSAP:BODEGA"},
                                 {"?GSAP:UPG"},
                                 {"?CallLookup"},
                                 {"?CallLookup:2"},
                                 {"?GSAP:IDTERCERO"},
                                 {"?GSAP:INDICE"},
                                 {"?OK"},
                                 {"?Cancel"},
                                 {"?Help"}})
      .expectRows("?Campos", {{"?GSAP:BODEGA", "GSAP"},
                              {"?GSAP:UPG", "GSAP"},
                              {"?GSAP:IDTERCERO", "GSAP"},
                              {"?GSAP:INDICE", "GSAP"}})
      .press("?Cancel")
      .window("Adicionar un registro")
      .press("?Cancel")
      .window(kBrowseTitle)
      .press("?Close");
  EXPECT_EQ(browse(s), kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

}  // namespace
