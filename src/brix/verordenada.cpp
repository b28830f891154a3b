#include "brix/brix.h"
#include "brix/dimension_filter.h"
#include "brix/scratch.h"
#include "classlib/view_values.h"
#include "gxdata/globals.h"

namespace brixal {

using brix::FNSQLFMT;
using classlib::placeholder;
using db::SqlValue;

// The company, warehouse and article are bound: a list asks for the figure of every row it
// reads, and the statement is then prepared once, not once per article.
double VERORDENADA(std::string_view warehouse, std::string_view article,
                   const gxdata::PCTO_Group& group, std::string_view type) {
  std::vector<SqlValue> values;
  const std::string company = placeholder(values, SqlValue::ofText(GLO::CIAUSR.view()));
  const std::string where = placeholder(values, SqlValue::ofText(warehouse));
  const std::string code = placeholder(values, SqlValue::ofText(article));
  if (rt::upper(rt::clip(type)) == "R") {
    // Asked for by requisitions that are not annulled, and not yet on a purchase order.
    return brix::detail::aggregate(
        "SELECT SUM(RQUI.Q_SOLICITADA - RQUI.Q_ORDENADA) FROM RQUI, RQU WHERE RQU.CNSRQU = "
        "RQUI.CNSRQU AND RQU.COMPANIA = " +
            company + " AND RQU.BODEGA = " + where + " AND RQUI.ARTICULO = " + code +
            " AND RQU.ESTADO <> " + FNSQLFMT("X") + " AND RQUI.Q_SOLICITADA > RQUI.Q_ORDENADA" +
            brix::detail::dimensionConditions("RQUI", group, false, values),
        values);
  }
  // Ordered and not yet received, on orders that are not annulled. Order items carry no
  // dimensions, so the group does not narrow this figure.
  return brix::detail::aggregate(
      "SELECT SUM(OCPI.Q_ORDENADA - OCPI.Q_RECIBIDA) FROM OCPI, OCP WHERE OCP.CNSOCP = OCPI.CNSOCP"
      " AND OCP.COMPANIA = " +
          company + " AND OCP.BODEGA = " + where + " AND OCPI.ARTICULO = " + code +
          " AND OCP.ESTADO <> " + FNSQLFMT("X") + " AND OCPI.Q_ORDENADA > OCPI.Q_RECIBIDA",
      values);
}

}  // namespace brixal
