// BrwGSAP: the suppliers of each supply group of the user's company and warehouse ("Grupos de
// Suministros por Proveedor"), with their ranking. Rows are inserted, changed and deleted
// through FrmGSAP. Each row shows its group's description and its supplier's name, read for
// the rows of the page only; a group or supplier that no longer exists shows blank and never
// hides the row.
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/supplygroups/supplygroups.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

struct Vars {
  gxdata::GSAP_Table& GSAP;
  rt::Text<4>& locator;  // what the user typed into "Grupo :"
};
using Kind = core::SpecKind;
using core::kRestricted;

constexpr const char* kList = "?Browse:1";
constexpr int kForm = 1;  // FrmGSAP

const core::Declaration<Vars> kBrwGSAP{
    .identity = {.exportName = "PAVRQ:BRWGSAP",
                 .procedureName = "pAVRQ:BrwGSAP",
                 .title = "Grupos de Suministros por Proveedor",
                 .run = BrwGSAP},
    .controls =
        {
            {Kind::Sheet, "?CurrentTab"},
            {Kind::Tab, "?Tab:1", "Por Grupo", "", "", "?CurrentTab"},
            {Kind::List, kList, "", "", "", "?Tab:1"},
            {Kind::Button, "?Select:2", "&Seleccionar", "", "", "", {}, kRestricted},
            {Kind::Button, "?Insert:3", "&Insertar", "", "", "", {}, kRestricted},
            {Kind::Button, "?Change:3", "&Cambiar", "", "", "", {}, kRestricted},
            {Kind::Button, "?Delete:3", "&Borrar", "", "", "", {}, kRestricted},
            // After the buttons: the restrictions list the controls in window order.
            {Kind::Entry, "?GSAP:UPG", "Grupo :", "@s2", "", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.locator); }, kRestricted},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
        },
    .lists = {{
        .use = kList,
        .table = [](Vars& v) -> db::Table& { return v.GSAP; },
        .columns = {{"", "@s2", 2, "GSAP:UPG"},
                    {"", "@s45", 45, "GSA:DESCRIPCION"},
                    {"", "@s20", 20, "GSAP:IDTERCERO"},
                    {"", "@s60", 60, "PRO:RAZONSOCIAL"},
                    {"Indice", "@n6.2", 6, "GSAP:INDICE", rt::Justify::Right},
                    {"", "@s20", 0, "GSAP:COMPANIA"},
                    {"", "@s2", 0, "GSAP:BODEGA"}},
        .groups = {{"Grupo", 1, 2}, {"Proveedor", 3, 4}},
        .buttons = {"?Insert:3", "?Change:3", "?Delete:3", "?Select:2"},
        .form = kForm,
        .orders = {{"GSAPLLAVE2", classlib::LocatorKind::Entry, "GSAP:UPG"}},
        // Only the user's company and warehouse, whatever the key would reach.
        .range = 2,
        .prime =
            [](Vars& v) {
              v.GSAP.COMPANIA = GLO::CIAUSR;
              v.GSAP.BODEGA = GLO::BODEGA;
            },
        .entryLocator = "?GSAP:UPG",
        .headerSort = true,
    }},
    .children = {{kForm, FrmGSAP}},
};
const core::Registration kRegistered(kBrwGSAP);

// ----- The procedure. -----

struct BrowseState {
  rt::Text<4> locator_;
};

class BrwGSAPWindow : private BrowseState, public core::Declared<classlib::WindowManager, Vars> {
 public:
  BrwGSAPWindow() : Declared(kBrwGSAP, {gxdata::GSAP(), locator_}) {}

  classlib::Level setup() override {
    classlib::BrowseView& v = view(kList);
    v.addRelated(gxdata::GSA());
    v.addRelated(gxdata::PRO());
    v.setFillRow([] { readNames(); });
    return Declared::setup();
  }

 private:
  // The group and the supplier of the row in the GSAP buffer; one that is missing is blank.
  static void readNames() {
    const auto& GSAP = gxdata::GSAP();
    auto& GSA = gxdata::GSA();
    GSA.COMPANIA = GLO::CIAUSR;
    GSA.BODEGA = GLO::BODEGA;
    GSA.UPG = GSAP.UPG;
    if (!GSA.get(GSA.GSALLAVE).ok()) GSA.clear();
    auto& PRO = gxdata::PRO();
    PRO.IDTERCERO = GSAP.IDTERCERO;
    if (!PRO.get(PRO.PROLLAVE).ok()) PRO.clear();
  }
};

}  // namespace

void BrwGSAP() {
  BrwGSAPWindow browse;
  browse.runProcedure();
}

}  // namespace pavrq
