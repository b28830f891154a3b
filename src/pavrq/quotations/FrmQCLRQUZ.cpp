// FrmQCLRQUZ: the priority and range of one assignment field limiting a quotation run
// ("Asignar Clasificacion"), each bound checked against the table of its field.
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/classification/classification_form.h"
#include "pavrq/classification/common_checks.h"
#include "pavrq/quotations/quotations.h"
#include "siblings/pavent.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

// In each entry written out here the first function clears the table's buffer and puts the bound
// in its key field, and the second looks that key up, so the first has to run before the second.
// The third gives the browse or selection procedure to choose a value from, and the last reads the
// key field back as text.
const classification::BoundCheck kChecks[] = {
    classification::requisitionNumberCheck(),
    {"Via",
     [](std::string_view v) {
       gxdata::VIA().clear();
       gxdata::VIA().VIA = v;
     },
     [] { return gxdata::VIA().get(gxdata::VIA().VIALLAVE).ok(); }, [] { return &pavent::BRWVIA; },
     [] { return gxdata::VIA().VIA.str(); }},
    {"Grupo Suministro",
     [](std::string_view v) {
       auto& GSA = gxdata::GSA();
       GSA.clear();
       // A supply group is looked up within the user's company and warehouse. Both are set after
       // clear(), which would otherwise wipe them, and before the lookup by GSALLAVE.
       GSA.COMPANIA = GLO::CIAUSR;
       GSA.BODEGA = GLO::BODEGA;
       GSA.UPG = v;
     },
     [] { return gxdata::GSA().get(gxdata::GSA().GSALLAVE).ok(); }, [] { return &toblin::BRWGSA; },
     [] { return gxdata::GSA().UPG.str(); }},
    {"Comprador",
     [](std::string_view v) {
       GLO::STRING = "Comprador";  // the employee lookup offers buyers
       gxdata::FUN().clear();
       gxdata::FUN().IDFUNCIONARIO = v;
     },
     [] { return gxdata::FUN().get(gxdata::FUN().FUNLLAVE).ok(); },
     [] { return &toblin::SLCFUNCATG; }, [] { return gxdata::FUN().IDFUNCIONARIO.str(); }},
    classification::articleCheck("Articulo"),
    {"Proveedor",
     [](std::string_view v) {
       gxdata::PRO().clear();
       gxdata::PRO().IDTERCERO = v;
     },
     [] { return gxdata::PRO().get(gxdata::PRO().PROLLAVE).ok(); },
     [] { return &toblin::SLCPROCATG; }, [] { return gxdata::PRO().IDTERCERO.str(); }},
};

const core::Declaration<classification::FormVars> kDecl =
    classification::formDeclaration({.exportName = "PAVRQ:FRMQCLRQUZ",
                                     .procedureName = "pavrq:FrmQCLRQUZ",
                                     .title = "Asignar Clasificacion",
                                     .run = FrmQCLRQUZ});
// Takes kDecl, so it must stay below it: objects at namespace scope in one file are initialized in
// the order they are defined.
const core::Registration kRegistered(kDecl);

}  // namespace

void FrmQCLRQUZ() {
  classification::ClassificationForm f(kDecl, kChecks);
  f.runProcedure();
}

}  // namespace pavrq
