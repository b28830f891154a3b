#include "brix/brix.h"
#include "brix/dimension_filter.h"
#include "brix/scratch.h"
#include "gxdata/globals.h"

namespace brixal {

using brix::FNSQLFMT;

double VERORDENADA(std::string_view warehouse, std::string_view article,
                   const gxdata::PCTO_Group& group, std::string_view type) {
  if (rt::upper(rt::clip(type)) == "R") {
    // Asked for by requisitions that are not annulled, and not yet on a purchase order.
    return brix::detail::aggregate(
        "SELECT SUM(RQUI.Q_SOLICITADA - RQUI.Q_ORDENADA) FROM RQUI, RQU WHERE RQU.CNSRQU = "
        "RQUI.CNSRQU"
        " AND RQU.COMPANIA = " +
        FNSQLFMT(GLO::CIAUSR.view()) + " AND RQU.BODEGA = " + FNSQLFMT(warehouse) +
        " AND RQUI.ARTICULO = " + FNSQLFMT(article) + " AND RQU.ESTADO <> " + FNSQLFMT("X") +
        " AND RQUI.Q_SOLICITADA > RQUI.Q_ORDENADA" +
        brix::detail::dimensionConditions("RQUI", group, false));
  }
  // Ordered and not yet received, on orders that are not annulled. Order items carry no
  // dimensions, so the group does not narrow this figure.
  return brix::detail::aggregate(
      "SELECT SUM(OCPI.Q_ORDENADA - OCPI.Q_RECIBIDA) FROM OCPI, OCP WHERE OCP.CNSOCP = OCPI.CNSOCP"
      " AND OCP.COMPANIA = " +
      FNSQLFMT(GLO::CIAUSR.view()) + " AND OCP.BODEGA = " + FNSQLFMT(warehouse) +
      " AND OCPI.ARTICULO = " + FNSQLFMT(article) + " AND OCP.ESTADO <> " + FNSQLFMT("X") +
      " AND OCPI.Q_ORDENADA > OCPI.Q_RECIBIDA");
}

}  // namespace brixal
