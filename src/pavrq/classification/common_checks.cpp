/*
 * Builds each check as a set of capture-free lambdas that work on the global table buffer: the
 * first loads the key from the typed text, and the later ones fetch the row by that key and read
 * the code back, so the key step must come first.
 */
#include "pavrq/classification/common_checks.h"

#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/exports.h"
#include "siblings/toblin.h"

namespace pavrq::classification {

BoundCheck requisitionNumberCheck() {
  return {"NroRequisicion",
          [](std::string_view v) {
            // Clearing first keeps values of an earlier row out of the buffer.
            auto& RQU = gxdata::RQU();
            RQU.clear();
            RQU.COMPANIA = GLO::CIAUSR;
            RQU.BODEGA = GLO::BODEGA;
            RQU.NRO_RQU = v;
          },
          [] { return gxdata::RQU().get(gxdata::RQU().RQULLAVE).ok(); },
          [] { return core::procedureOf("PAVRQ:SLCRQURQUI"); },
          [] { return gxdata::RQU().NRO_RQU.str(); }};
}

BoundCheck articleCheck(const char* name) {
  return {name,
          [](std::string_view v) {
            auto& ART = gxdata::ART();
            ART.clear();
            ART.COMPANIA = GLO::CIAUSR;
            ART.BODEGA = GLO::BODEGA;
            ART.ARTICULO = v;
          },
          [] { return gxdata::ART().get(gxdata::ART().ARTLLAVE).ok(); },
          [] { return &toblin::SLCART; }, [] { return gxdata::ART().ARTICULO.str(); }};
}

}  // namespace pavrq::classification
