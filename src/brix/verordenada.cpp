#include "brix/brix.h"
#include "brix/dimension_filter.h"
#include "brix/scratch.h"
#include "gxdata/globals.h"

namespace brixal {

using db::SqlValue;

// $1 company, $2 warehouse, $3 article, then the group's dimensions: the texts are written
// once (per thread and shape of the group), since a list asks for the figure of every row it
// reads.
double VERORDENADA(std::string_view warehouse, std::string_view article,
                   const gxdata::PCTO_Group& group, std::string_view type) {
  std::vector<SqlValue> values{SqlValue::ofText(GLO::CIAUSR.view()), SqlValue::ofText(warehouse),
                               SqlValue::ofText(article)};
  if (rt::upper(rt::clip(type)) == "R") {
    // Asked for by requisitions that are not annulled, and not yet on a purchase order.
    const uint32_t shape = brix::detail::dimensionShape(group, false);
    brix::detail::addDimensionValues(group, shape, values);
    thread_local std::unordered_map<uint32_t, std::string> texts;
    const std::string& text = brix::detail::shapedText(texts, shape, [](uint32_t s) {
      return "SELECT SUM(RQUI.Q_SOLICITADA - RQUI.Q_ORDENADA) FROM RQUI, RQU WHERE RQU.CNSRQU = "
             "RQUI.CNSRQU AND RQU.COMPANIA = $1 AND RQU.BODEGA = $2 AND RQUI.ARTICULO = $3 AND "
             "RQU.ESTADO <> " +
             brix::FNSQLFMT("X") + " AND RQUI.Q_SOLICITADA > RQUI.Q_ORDENADA" +
             brix::detail::dimensionConditions("RQUI", s, false, 4);
    });
    return brix::detail::aggregate(text, values);
  }
  // Ordered and not yet received, on orders that are not annulled. Order items carry no
  // dimensions, so the group does not narrow this figure.
  static const std::string kOnOrder =
      "SELECT SUM(OCPI.Q_ORDENADA - OCPI.Q_RECIBIDA) FROM OCPI, OCP WHERE OCP.CNSOCP = OCPI.CNSOCP"
      " AND OCP.COMPANIA = $1 AND OCP.BODEGA = $2 AND OCPI.ARTICULO = $3 AND OCP.ESTADO <> " +
      brix::FNSQLFMT("X") + " AND OCPI.Q_ORDENADA > OCPI.Q_RECIBIDA";
  return brix::detail::aggregate(kOnOrder, values);
}

}  // namespace brixal
