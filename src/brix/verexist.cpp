#include "brix/brix.h"
#include "brix/dimension_filter.h"
#include "brix/scratch.h"
#include "gxdata/globals.h"
#include "gxdata/tables/sai.h"

namespace brixal {

using brix::FNSQLFMT;

namespace {

// The balances of the article in the warehouse, narrowed by the group's dimensions.
std::string balances(std::string_view warehouse, std::string_view article,
                     const gxdata::PCTO_Group& group) {
  return " WHERE SAI.COMPANIA = " + FNSQLFMT(GLO::CIAUSR.view()) +
         " AND SAI.BODEGA = " + FNSQLFMT(warehouse) + " AND SAI.ARTICULO = " + FNSQLFMT(article) +
         brix::detail::dimensionConditions("SAI", group, true);
}

struct Period {
  std::string year, month;
  double opening = 0, stock = 0;
};

// The stock on hand is that of the latest period with balances up to the one asked for: a
// month without movements has no rows of its own and keeps the stock of the month before.
bool latestPeriod(const std::string& where, std::string_view year, std::string_view month,
                  Period& out) {
  const std::string upTo = " AND (SAI.ANO < " + FNSQLFMT(year) +
                           " OR (SAI.ANO = " + FNSQLFMT(year) +
                           " AND SAI.MES <= " + FNSQLFMT(month) + "))";
  auto& w = brix::detail::scratchWDUM();
  w.clear();
  if (!w.sql("SELECT SAI.ANO, SAI.MES, SUM(SAI.Q_INICIAL), SUM(SAI.EXIST) FROM SAI" + where + upTo +
             " GROUP BY SAI.ANO, SAI.MES ORDER BY SAI.ANO DESC, SAI.MES DESC LIMIT 1")
           .ok() ||
      !w.next().ok())
    return false;
  out = {w.CAMPO1.str(), w.CAMPO2.str(), w.fieldNumber(2), w.fieldNumber(3)};
  while (w.next().ok()) {
  }
  return true;
}

}  // namespace

double VEREXIST(std::string_view warehouse, std::string_view article, std::string_view year,
                std::string_view month, const gxdata::PCTO_Group& group, uint8_t, uint8_t, uint8_t,
                uint8_t) {
  auto& SAI = gxdata::SAI();
  SAI.clear();
  const std::string where = balances(warehouse, article, group);
  Period p;
  if (!latestPeriod(where, year, month, p)) return 0;
  // Leave the first balance row of that period in the buffer, with the period's totals.
  if (SAI.sql("SELECT * FROM SAI" + where + " AND SAI.ANO = " + FNSQLFMT(p.year) +
              " AND SAI.MES = " + FNSQLFMT(p.month) +
              " ORDER BY SAI.UBICACION, SAI.LOTENROINTERNO LIMIT 1")
          .ok() &&
      SAI.next().ok()) {
    SAI.Q_INICIAL = p.opening;
    SAI.EXIST = p.stock;
  }
  return p.stock;
}

double stockOnHand(std::string_view warehouse, std::string_view article, std::string_view year,
                   std::string_view month, const gxdata::PCTO_Group& group) {
  Period p;
  return latestPeriod(balances(warehouse, article, group), year, month, p) ? p.stock : 0;
}

}  // namespace brixal
