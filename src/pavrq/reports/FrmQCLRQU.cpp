// FrmQCLRQU: the priority and range of one field of the classified summary ("Asignar
// Clasificacion"): requisition numbers, articles and article groups checked against their
// tables, request dates chosen from the calendar.
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/classification/classification_form.h"
#include "pavrq/core/exports.h"
#include "pavrq/reports/report_windows.h"
#include "siblings/toblin.h"
#include "siblings/tobran.h"

namespace pavrq {

namespace {

void (*requisitionLookup())() {
  const core::Export* e = core::findExport("PAVRQ:SLCRQURQUI");
  return e ? e->procedure : nullptr;
}

const classification::BoundCheck kChecks[] = {
    {"NroRequisicion",
     [](std::string_view v) {
       auto& RQU = gxdata::RQU();
       RQU.clear();
       RQU.COMPANIA = GLO::CIAUSR;
       RQU.BODEGA = GLO::BODEGA;
       RQU.NRO_RQU = v;
     },
     [] { return gxdata::RQU().get(gxdata::RQU().RQULLAVE).ok(); }, requisitionLookup,
     [] { return gxdata::RQU().NRO_RQU.str(); }},
    {"Grupo Articulo",
     [](std::string_view v) {
       gxdata::GRA().clear();
       gxdata::GRA().GRUPOART = v;
     },
     [] { return gxdata::GRA().get(gxdata::GRA().GRALLAVE).ok(); }, [] { return &tobran::BRWGRA; },
     [] { return gxdata::GRA().GRUPOART.str(); }},
    {"Articulos",
     [](std::string_view v) {
       auto& ART = gxdata::ART();
       ART.clear();
       ART.COMPANIA = GLO::CIAUSR;
       ART.BODEGA = GLO::BODEGA;
       ART.ARTICULO = v;
     },
     [] { return gxdata::ART().get(gxdata::ART().ARTLLAVE).ok(); }, [] { return &toblin::SLCART; },
     [] { return gxdata::ART().ARTICULO.str(); }},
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
