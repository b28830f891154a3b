// winclaRQUZ: the classification fields that can limit a quotation run ("Seleccion de Campos de
// Clasificacion"), over the seven assignment fields; "Aceptar" answers completed with the
// criteria left in GLO:QCL for the run to read.
#include "pavrq/classification/classification_window.h"
#include "pavrq/quotations/quotation_criteria.h"
#include "pavrq/quotations/quotations.h"

namespace pavrq {

namespace {

const core::Declaration<classification::ListVars> kDecl =
    classification::listDeclaration({.exportName = "PAVRQ:WINCLARQUZ",
                                     .procedureName = "pavrq:winclaRQUZ",
                                     .title = "Seleccion de Campos de Clasificacion",
                                     .run = winclaRQUZ},
                                    FrmQCLRQUZ);
const core::Registration kRegistered(kDecl);

}  // namespace

void winclaRQUZ() {
  classification::ClassificationWindow w(kDecl, quotations::assignmentCriteria());
  w.runProcedure();
}

}  // namespace pavrq
