#include "brix/brix.h"
#include "brix/dimension_filter.h"
#include "brix/scratch.h"
#include "classlib/view_values.h"
#include "gxdata/globals.h"
#include "gxdata/tables/sai.h"

namespace brixal {

using classlib::placeholder;
using db::SqlValue;

namespace {

// The balances of the article in the warehouse, narrowed by the group's dimensions. The values
// are bound (added to `values`): a list asks for the figures of every row it reads, and each
// statement shape is then prepared once, not once per article.
std::string balances(std::string_view warehouse, std::string_view article,
                     const gxdata::PCTO_Group& group, std::vector<SqlValue>& values) {
  std::string where =
      " WHERE SAI.COMPANIA = " + placeholder(values, SqlValue::ofText(GLO::CIAUSR.view()));
  where += " AND SAI.BODEGA = " + placeholder(values, SqlValue::ofText(warehouse));
  where += " AND SAI.ARTICULO = " + placeholder(values, SqlValue::ofText(article));
  return where + brix::detail::dimensionConditions("SAI", group, true, values);
}

struct Period {
  std::string year, month;
  double opening = 0, stock = 0;
};

// The stock on hand is that of the latest period with balances up to the one asked for: a
// month without movements has no rows of its own and keeps the stock of the month before.
bool latestPeriod(const std::string& where, std::vector<SqlValue> values, std::string_view year,
                  std::string_view month, Period& out) {
  const std::string boundYear = placeholder(values, SqlValue::ofText(year));
  const std::string upTo = " AND (SAI.ANO < " + boundYear + " OR (SAI.ANO = " + boundYear +
                           " AND SAI.MES <= " + placeholder(values, SqlValue::ofText(month)) + "))";
  auto& w = brix::detail::scratchWDUM();
  w.clear();
  if (!w.sql("SELECT SAI.ANO, SAI.MES, SUM(SAI.Q_INICIAL), SUM(SAI.EXIST) FROM SAI" + where + upTo +
                 " GROUP BY SAI.ANO, SAI.MES ORDER BY SAI.ANO DESC, SAI.MES DESC LIMIT 1",
             values)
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
  std::vector<SqlValue> values;
  const std::string where = balances(warehouse, article, group, values);
  Period p;
  if (!latestPeriod(where, values, year, month, p)) return 0;
  // Leave the first balance row of that period in the buffer, with the period's totals.
  const std::string period = " AND SAI.ANO = " + placeholder(values, SqlValue::ofText(p.year)) +
                             " AND SAI.MES = " + placeholder(values, SqlValue::ofText(p.month));
  if (SAI.sql("SELECT * FROM SAI" + where + period +
                  " ORDER BY SAI.UBICACION, SAI.LOTENROINTERNO LIMIT 1",
              values)
          .ok() &&
      SAI.next().ok()) {
    SAI.Q_INICIAL = p.opening;
    SAI.EXIST = p.stock;
  }
  return p.stock;
}

double stockOnHand(std::string_view warehouse, std::string_view article, std::string_view year,
                   std::string_view month, const gxdata::PCTO_Group& group) {
  std::vector<SqlValue> values;
  const std::string where = balances(warehouse, article, group, values);
  Period p;
  return latestPeriod(where, std::move(values), year, month, p) ? p.stock : 0;
}

}  // namespace brixal
