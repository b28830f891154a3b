// FrmQCLRQU: the priority and range of one field of the classified summary ("Asignar
// Clasificacion"): requisition numbers, articles and article groups checked against their
// tables, request dates chosen from the calendar.
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/classification/classification_form.h"
#include "pavrq/classification/common_checks.h"
#include "pavrq/reports/report_windows.h"
#include "siblings/toblin.h"
#include "siblings/tobran.h"

namespace pavrq {

namespace {

const classification::BoundCheck kChecks[] = {
    classification::requisitionNumberCheck(),
    {"Grupo Articulo",
     [](std::string_view v) {
       gxdata::GRA().clear();
       gxdata::GRA().GRUPOART = v;
     },
     [] { return gxdata::GRA().get(gxdata::GRA().GRALLAVE).ok(); }, [] { return &tobran::BRWGRA; },
     [] { return gxdata::GRA().GRUPOART.str(); }},
    classification::articleCheck("Articulos"),
    {"Fecha Solicitud", {}, {}, {}, {}, true},
};

const core::Declaration<classification::FormVars> kDecl =
    classification::formDeclaration({.exportName = "PAVRQ:FRMQCLRQU",
                                     .procedureName = "pavrq:FrmQCLRQU",
                                     .title = "Asignar Clasificacion",
                                     .run = FrmQCLRQU});
const core::Registration kRegistered(kDecl);

}  // namespace

void FrmQCLRQU() {
  classification::ClassificationForm f(kDecl, kChecks);
  f.runProcedure();
}

}  // namespace pavrq
