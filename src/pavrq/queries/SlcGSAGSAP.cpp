// SlcGSAGSAP: "Ranking de Proveedores". The supply groups of the user's warehouse and, for the
// highlighted group, its suppliers in ranking order (the lowest index first).
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/queries/catalog_reads.h"
#include "pavrq/queries/queries.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

struct Vars {
  // The ranking's range copies its three values out of this buffer, so GSA must hold the
  // highlighted group before the suppliers are selected.
  gxdata::GSA_Table& GSA;
  gxdata::GSAP_Table& GSAP;
};
using Kind = core::SpecKind;
using core::kRestricted;

constexpr const char* kGroups = "?Browse:1";
constexpr const char* kRanking = "?List";

// The groups list has a range of 2 and the ranking a range of 3, each matching the fields its
// prime function sets. The ranking order comes from the key GSAPLLAVE2 itself, not from a sort in
// this file. A header sort only rearranges rows: RowList reads GSAP:INDICE through @n6.2 as a
// number, so 9.00 comes before 10.00.
const core::Declaration<Vars> kSlcGSAGSAP{
    .identity = {.exportName = "PAVRQ:SLCGSAGSAP",
                 .procedureName = "Pavrq:SlcGSAGSAP",
                 .title = "Ranking de Proveedores",
                 .run = SlcGSAGSAP},
    .controls =
        {
            {Kind::Sheet, "?CurrentTab"},
            {Kind::Tab, "?Tab:1", "Por Grupo de Suministro", "", "", "?CurrentTab"},
            {Kind::Entry, "?GSA:UPG", "Grupo :", "@s2", "Unión Proveedor Grupo", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.GSA.UPG); }, kRestricted},
            {Kind::List, kGroups},
            {Kind::Button, "?Select:2", "&Seleccionar", "", "", "", {}, kRestricted},
            {Kind::List, kRanking},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
        },
    .lists =
        {
            {
                .use = kGroups,
                .table = [](Vars& v) -> db::Table& { return v.GSA; },
                .columns = {{"Upg", "@s2", 3, "GSA:UPG"},
                            {"Descripcion", "@s30", 30, "GSA:DESCRIPCION"},
                            {"Comprador", "@s2", 9, "GSA:COMPRADOR"},
                            {"", "@s20", 0, "GSA:COMPANIA"},
                            {"", "@s2", 0, "GSA:BODEGA"}},
                .buttons = {"", "", "", "?Select:2"},
                .orders = {{"GSALLAVE", classlib::LocatorKind::Entry, "GSA:UPG"}},
                // The user's company and warehouse.
                .range = 2,
                .prime =
                    [](Vars& v) {
                      // The user's company and warehouse bound the groups, and through them the
                      // suppliers too, because the second list copies both values from the group.
                      v.GSA.COMPANIA = GLO::CIAUSR;
                      v.GSA.BODEGA = GLO::BODEGA;
                    },
                .entryLocator = "?GSA:UPG",
                .headerSort = true,
            },
            {
                .use = kRanking,
                .table = [](Vars& v) -> db::Table& { return v.GSAP; },
                .columns = {{"Proveedor", "@s10", 10, "GSAP:IDTERCERO"},
                            {"Razón Social", "@s60", 60, "PRO:RAZONSOCIAL"},
                            {"Ranking", "@n6.2", 7, "GSAP:INDICE", rt::Justify::Right},
                            {"", "@s20", 0, "GSAP:COMPANIA"},
                            {"", "@s2", 0, "GSAP:BODEGA"},
                            {"", "@s4", 0, "GSAP:UPG"}},
                // The group's suppliers, by the ranking that the key's component after the
                // group holds.
                .orders = {{"GSAPLLAVE2", classlib::LocatorKind::Step, "GSAP:INDICE"}},
                .range = 3,
                .prime =
                    [](Vars& v) {
                      // Company and warehouse are taken from the group's record rather than from
                      // the globals, so the suppliers match the group shown even if a global
                      // changed meanwhile.
                      v.GSAP.COMPANIA = v.GSA.COMPANIA;
                      v.GSAP.BODEGA = v.GSA.BODEGA;
                      v.GSAP.UPG = v.GSA.UPG;
                    },
                .follows = kGroups,
                .headerSort = true,
            },
        },
    .restrictable = {"?Select:2", "?GSA:UPG", "?Help", "?Close"},
};
// It must come after kSlcGSAGSAP, which it is built from.
const core::Registration kRegistered(kSlcGSAGSAP);

// ----- The procedure. -----

class SlcGSAGSAPWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  // Only the two tables that the declaration refers to go into Vars, in its field order. PRO is
  // fetched separately in setup, since it only fills a column.
  SlcGSAGSAPWindow() : Declared(kSlcGSAGSAP, {gxdata::GSA(), gxdata::GSAP()}) {}

  // Only the ranking needs preparing, because the groups list shows fields of GSA alone. The
  // preparation comes before the base setup.
  classlib::Level setup() override {
    // The auto& matters: the filler must write to the shared PRO buffer that the column
    // PRO:RAZONSOCIAL reads, and a copy would leave that column unfilled.
    auto& PRO = gxdata::PRO();
    classlib::BrowseView& ranking = view(kRanking);
    ranking.addRelated(PRO);
    ranking.setFillRow([&PRO] {
      // Clear, set the key, then read: in this order a supplier without a PRO record gets a blank
      // name instead of the one from the previous row.
      PRO.clear();
      PRO.IDTERCERO = gxdata::GSAP().IDTERCERO;
      queries::catalog::readOrClear(PRO, PRO.PROLLAVE);
    });
    return Declared::setup();
  }
};

}  // namespace

// The window exists for the length of this call, and runProcedure is the only step taken on it.
void SlcGSAGSAP() {
  SlcGSAGSAPWindow w;
  w.runProcedure();
}

}  // namespace pavrq
