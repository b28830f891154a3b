#include "brix/brix.h"
#include "brix/dimension_filter.h"
#include "brix/scratch.h"
#include "gxdata/globals.h"
#include "gxdata/tables/sai.h"

namespace brixal {

using brix::FNSQLFMT;

double VEREXIST(std::string_view warehouse, std::string_view article, std::string_view year,
                std::string_view month, const gxdata::PCTO_Group& group, uint8_t, uint8_t, uint8_t,
                uint8_t) {
  auto& SAI = gxdata::SAI();
  SAI.clear();
  // The balances of the article in the warehouse, narrowed by the group's dimensions.
  const std::string where = " WHERE SAI.COMPANIA = " + FNSQLFMT(GLO::CIAUSR.view()) +
                            " AND SAI.BODEGA = " + FNSQLFMT(warehouse) +
                            " AND SAI.ARTICULO = " + FNSQLFMT(article) +
                            brix::detail::dimensionConditions("SAI", group, true);
  // The stock on hand is that of the latest period with balances up to the one asked for: a
  // month without movements has no rows of its own and keeps the stock of the month before.
  const std::string upTo = " AND (SAI.ANO < " + FNSQLFMT(year) +
                           " OR (SAI.ANO = " + FNSQLFMT(year) +
                           " AND SAI.MES <= " + FNSQLFMT(month) + "))";
  auto& w = brix::detail::scratchWDUM();
  w.clear();
  if (!w.sql("SELECT SAI.ANO, SAI.MES, SUM(SAI.Q_INICIAL), SUM(SAI.EXIST) FROM SAI" + where + upTo +
             " GROUP BY SAI.ANO, SAI.MES ORDER BY SAI.ANO DESC, SAI.MES DESC LIMIT 1")
           .ok() ||
      !w.next().ok())
    return 0;
  const std::string periodYear = w.CAMPO1.str(), periodMonth = w.CAMPO2.str();
  const double opening = w.fieldNumber(2), stock = w.fieldNumber(3);
  while (w.next().ok()) {
  }
  // Leave the first balance row of that period in the buffer, with the period's totals.
  if (SAI.sql("SELECT * FROM SAI" + where + " AND SAI.ANO = " + FNSQLFMT(periodYear) +
              " AND SAI.MES = " + FNSQLFMT(periodMonth) +
              " ORDER BY SAI.UBICACION, SAI.LOTENROINTERNO LIMIT 1")
          .ok() &&
      SAI.next().ok()) {
    SAI.Q_INICIAL = opening;
    SAI.EXIST = stock;
  }
  return stock;
}

}  // namespace brixal
