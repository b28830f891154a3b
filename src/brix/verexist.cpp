#include "brix/brix.h"
#include "brix/dimension_filter.h"
#include "brix/scratch.h"
#include "gxdata/globals.h"
#include "gxdata/tables/sai.h"

namespace brixal {

using db::SqlValue;

namespace {

// The values of a balance statement: $1 company, $2 warehouse, $3 article, $4 year, $5 month,
// then the group's dimensions (numbered from $6 in the text).
constexpr size_t kFirstDimension = 6;
std::vector<SqlValue> balanceValues(std::string_view warehouse, std::string_view article,
                                    std::string_view year, std::string_view month,
                                    const gxdata::PCTO_Group& group, uint32_t shape) {
  std::vector<SqlValue> values{SqlValue::ofText(GLO::CIAUSR.view()), SqlValue::ofText(warehouse),
                               SqlValue::ofText(article), SqlValue::ofText(year),
                               SqlValue::ofText(month)};
  brix::detail::addDimensionValues(group, shape, values);
  return values;
}

// " WHERE ..." the balances of the article in the warehouse, narrowed by the shape's dimensions.
std::string balances(uint32_t shape) {
  return " WHERE SAI.COMPANIA = $1 AND SAI.BODEGA = $2 AND SAI.ARTICULO = $3" +
         brix::detail::dimensionConditions("SAI", shape, true, kFirstDimension);
}

struct Period {
  std::string year, month;
  double opening = 0, stock = 0;
};

// The stock on hand is that of the latest period with balances up to the one asked for ($4,
// $5): a month without movements has no rows of its own and keeps the stock of the month
// before. Each text is written once per thread and shape: a list asks for the stock of every
// row it reads.
bool latestPeriod(uint32_t shape, const std::vector<SqlValue>& values, Period& out) {
  thread_local std::unordered_map<uint32_t, std::string> texts;
  const std::string& text = brix::detail::shapedText(texts, shape, [](uint32_t s) {
    return "SELECT SUM(SAI.Q_INICIAL), SUM(SAI.EXIST), SAI.ANO, SAI.MES FROM SAI" + balances(s) +
           " AND (SAI.ANO < $4 OR (SAI.ANO = $4 AND SAI.MES <= $5))"
           " GROUP BY SAI.ANO, SAI.MES ORDER BY SAI.ANO DESC, SAI.MES DESC LIMIT 1";
  });
  auto& w = brix::detail::scratchSums();
  w.clear();
  if (!w.sql(text, values).ok() || !w.next().ok()) return false;
  out = {w.ANO.str(), w.MES.str(), w.SUM1, w.SUM2};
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
  const uint32_t shape = brix::detail::dimensionShape(group, true);
  Period p;
  if (!latestPeriod(shape, balanceValues(warehouse, article, year, month, group, shape), p))
    return 0;
  // Leave the first balance row of that period ($4, $5 now) in the buffer, with the period's
  // totals.
  thread_local std::unordered_map<uint32_t, std::string> texts;
  const std::string& text = brix::detail::shapedText(texts, shape, [](uint32_t s) {
    return "SELECT * FROM SAI" + balances(s) +
           " AND SAI.ANO = $4 AND SAI.MES = $5 ORDER BY SAI.UBICACION, SAI.LOTENROINTERNO LIMIT 1";
  });
  if (SAI.sql(text, balanceValues(warehouse, article, p.year, p.month, group, shape)).ok() &&
      SAI.next().ok()) {
    SAI.Q_INICIAL = p.opening;
    SAI.EXIST = p.stock;
  }
  return p.stock;
}

double stockOnHand(std::string_view warehouse, std::string_view article, std::string_view year,
                   std::string_view month, const gxdata::PCTO_Group& group) {
  const uint32_t shape = brix::detail::dimensionShape(group, true);
  Period p;
  return latestPeriod(shape, balanceValues(warehouse, article, year, month, group, shape), p)
             ? p.stock
             : 0;
}

}  // namespace brixal
