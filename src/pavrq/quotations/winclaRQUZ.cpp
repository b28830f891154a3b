// winclaRQUZ: the classification fields that can limit a quotation run ("Seleccion de Campos de
// Clasificacion"), over the seven assignment fields; "Aceptar" answers completed with the
// criteria left in GLO:QCL for the run to read.
#include "pavrq/classification/classification_window.h"
#include "pavrq/quotations/quotation_criteria.h"
#include "pavrq/quotations/quotations.h"

namespace pavrq {

void winclaRQUZ() {
  classification::ClassificationWindow w("pavrq:winclaRQUZ", quotations::assignmentCriteria(),
                                         FrmQCLRQUZ);
  w.runProcedure();
}

}  // namespace pavrq
