// FrmGSAP: one supplier of a supply group with its ranking ("Registro de Grupos de Suministros
// por Proveedor"), for the list of BrwGSAP. The group must exist in GSA for the user's company
// and warehouse and the supplier in PRO; a code without a row opens its lookup, and the row
// cannot be saved with a code the user did not choose there.
#include "classlib/form_manager.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/supplygroups/supplygroups.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

struct Vars {
  gxdata::GSAP_Table& GSAP;
  gxdata::GSA_Table& GSA;
  gxdata::PRO_Table& PRO;
};
using Kind = core::SpecKind;
using core::kBoth;
using core::kRestricted;

constexpr int kGroupLookup = 1;     // TOBLIN BRWGSA
constexpr int kSupplierLookup = 2;  // TOBLIN SLCPROCATG

const core::Declaration<Vars> kFrmGSAP{
    .identity = {.exportName = "PAVRQ:FRMGSAP",
                 .procedureName = "pavrq:FrmGSAP",
                 .title = "Registro de Grupos de Suministros por Proveedor",
                 .run = FrmGSAP},
    .controls =
        {
            {Kind::Sheet, "?CurrentTab"},
            {Kind::Tab, "?Tab:1", "General", "", "", "?CurrentTab"},
            {Kind::Entry, "?GSAP:BODEGA", "Bodega :", "@s2", "", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.GSAP.BODEGA); }, kBoth},
            {Kind::Entry, "?GSAP:UPG", "Grupo :", "@s2", "", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.GSAP.UPG); }, kBoth},
            {Kind::Button, "?CallLookup", "...", "", "", "?Tab:1", {}, kRestricted},
            {Kind::Display, "?GSA:DESCRIPCION", "", "@s45", "", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.GSA.DESCRIPCION); }},
            {Kind::Button, "?CallLookup:2", "...", "", "", "?Tab:1", {}, kRestricted},
            {Kind::Display, "?PRO:RAZONSOCIAL", "", "@s60", "", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.PRO.RAZONSOCIAL); }},
            {Kind::Entry, "?GSAP:IDTERCERO", "Proveedor :", "@s20", "", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.GSAP.IDTERCERO); }, kBoth},
            {Kind::Entry, "?GSAP:INDICE", "Ranking :", "@n6.2", "", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.GSAP.INDICE); }, kBoth},
            {Kind::Button, "?OK", "Aceptar", "", "", "", {}, kRestricted},
            {Kind::Button, "?Cancel", "Cancelar", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
        },
    .settingsPrefix = "GSAP",
    .codes =
        {
            {.field = "?GSAP:UPG",
             .button = "?CallLookup",
             .code = [](Vars& v) -> rt::TextBase& { return v.GSAP.UPG; },
             .table = [](Vars& v) -> db::Table& { return v.GSA; },
             .key = "GSALLAVE",
             .putKey =
                 [](Vars& v) {
                   v.GSA.COMPANIA = v.GSAP.COMPANIA;
                   v.GSA.BODEGA = v.GSAP.BODEGA;
                   v.GSA.UPG = v.GSAP.UPG;
                 },
             .copyBack =
                 [](Vars& v) {
                   v.GSAP.COMPANIA = v.GSA.COMPANIA;
                   v.GSAP.BODEGA = v.GSA.BODEGA;
                   v.GSAP.UPG = v.GSA.UPG;
                 },
             .child = kGroupLookup},
            {.field = "?GSAP:IDTERCERO",
             .button = "?CallLookup:2",
             .code = [](Vars& v) -> rt::TextBase& { return v.GSAP.IDTERCERO; },
             .table = [](Vars& v) -> db::Table& { return v.PRO; },
             .key = "PROLLAVE",
             .putKey = [](Vars& v) { v.PRO.IDTERCERO = v.GSAP.IDTERCERO; },
             .copyBack = [](Vars& v) { v.GSAP.IDTERCERO = v.PRO.IDTERCERO; },
             .child = kSupplierLookup},
        },
    .children = {{kGroupLookup, toblin::BRWGSA}, {kSupplierLookup, toblin::SLCPROCATG}},
};
const core::Registration kRegistered(kFrmGSAP);

// The titles by request; under delete the window keeps its own.
constexpr const char* kInsertTitle = "Adicionar un registro";
constexpr const char* kChangeTitle = "Cambiar un Registro";
constexpr const char* kViewTitle = "Ver registro";

// ----- The procedure. -----

using classlib::Level;

class FrmGSAPWindow : public core::Declared<classlib::FormManager, Vars> {
 public:
  FrmGSAPWindow()
      : Declared(kFrmGSAP, {gxdata::GSAP(), gxdata::GSA(), gxdata::PRO()}, gxdata::GSAP()) {}

  // A new row is of the user's company and warehouse.
  Level primeFields() override {
    vars().GSAP.COMPANIA = GLO::CIAUSR;
    vars().GSAP.BODEGA = GLO::BODEGA;
    return Declared::primeFields();
  }

  Level setup() override {
    switch (request()) {
      case classlib::request::kInsert:
        window_.setTitle(kInsertTitle);
        break;
      case classlib::request::kChange:
        window_.setTitle(kChangeTitle);
        break;
      case classlib::request::kView:
        window_.setTitle(kViewTitle);
        break;
      default:
        break;
    }
    showNames();
    return Declared::setup();
  }

  // A code the user typed and never chose a row for cannot be saved: it is checked again, with
  // its lookup, as when the field was left.
  Level validate() override {
    for (const char* field : {"?GSAP:UPG", "?GSAP:IDTERCERO"})
      if (takeAccepted(checkedId(window_, field)) != Level::Benign) return Level::Notify;
    return Declared::validate();
  }

 protected:
  void codeAccepted(const core::CodeFieldDecl<Vars>& code) override {
    (void)code;
    showNames();
  }

 private:
  // The group's description and the supplier's name of the codes in the record, blank for a
  // code without a row.
  void showNames() {
    for (const char* field : {"?GSAP:UPG", "?GSAP:IDTERCERO"})
      if (const core::CodeFieldDecl<Vars>* c = codeOf(field); c && !readCode(*c))
        c->table(vars()).clear();
    window_.display();
  }
};

}  // namespace

void FrmGSAP() {
  FrmGSAPWindow form;
  form.runProcedure();
}

}  // namespace pavrq
