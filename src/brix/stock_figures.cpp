// Stock on hand and quantities on order of many articles in one pass: the same figures as
// VEREXIST and VERORDENADA with a cleared dimension group, summed by the database per article.
#include <algorithm>

#include "brix/brix.h"
#include "brix/scratch.h"
#include "gxdata/globals.h"

namespace brixal {

namespace {

using brix::FNSQLFMT;

// The codes are bound, as many as the next power of two from 16 (the last code repeated, which
// an IN list takes as once): the statements' texts are then the same from call to call, and
// each is prepared once per session instead of once per call.
size_t boundCount(size_t articles) {
  size_t n = 16;
  while (n < articles) n *= 2;
  return n;
}

// "($first, $first+1, ...)" of `count` codes.
std::string inList(size_t first, size_t count) {
  std::string s = "(";
  for (size_t i = 0; i < count; ++i) s += (i ? ", $" : "$") + std::to_string(first + i);
  return s + ")";
}

// Reads the rows (article, figure) of `statement` into the figure `field` of each article.
db::Status readInto(const std::string& statement, const std::vector<db::SqlValue>& values,
                    std::unordered_map<std::string, StockFigures>& figures,
                    double StockFigures::*field) {
  auto& w = brix::detail::scratchWDUM();
  w.clear();
  if (db::Status st = w.sql(statement, values); !st.ok()) return st;
  db::Status st;
  std::string article;
  while ((st = w.next()).ok()) {
    article.assign(w.CAMPO1.clipped());
    const auto it = figures.find(article);
    if (it != figures.end()) it->second.*field = w.fieldNumber(1);
  }
  return st.code() == db::Code::EndOfData ? db::Status::OK() : st;
}

}  // namespace

db::Status stockFigures(std::string_view warehouse, const std::vector<std::string>& articles,
                        std::string_view year, std::string_view month,
                        std::unordered_map<std::string, StockFigures>& figures) {
  figures.clear();
  for (const std::string& a : articles) figures.emplace(std::string(rt::clip(a)), StockFigures{});
  if (articles.empty()) return db::Status::OK();
  // $1 the company, $2 the warehouse, then the codes; the balances take the period as $3.
  const size_t count = boundCount(articles.size());
  std::vector<db::SqlValue> values;
  values.reserve(3 + count);
  values.push_back(db::SqlValue::ofText(GLO::CIAUSR.view()));
  values.push_back(db::SqlValue::ofText(warehouse));
  for (size_t i = 0; i < count; ++i)
    values.push_back(db::SqlValue::ofText(articles[std::min(i, articles.size() - 1)]));
  std::vector<db::SqlValue> periodValues = values;
  periodValues.insert(periodValues.begin() + 2,
                      db::SqlValue::ofText(std::string(year) + std::string(month)));
  const std::string codes = inList(3, count);

  // The latest period with balances up to the one asked for, as VEREXIST takes it: year and
  // month are fixed-width texts, so their joined text orders as the period does.
  const std::string balances =
      "SAI.COMPANIA = $1 AND SAI.BODEGA = $2 AND SAI.ARTICULO IN " + inList(4, count);
  db::Status st = readInto(
      "SELECT SAI.ARTICULO, SUM(SAI.EXIST) FROM SAI, (SELECT SAI.ARTICULO AS ARTICULO, "
      "MAX(SAI.ANO || SAI.MES) AS PERIODO FROM SAI WHERE " +
          balances + " AND SAI.ANO || SAI.MES <= $3 GROUP BY SAI.ARTICULO) LATEST WHERE " +
          balances +
          " AND SAI.ARTICULO = LATEST.ARTICULO AND SAI.ANO || SAI.MES = LATEST.PERIODO"
          " GROUP BY SAI.ARTICULO",
      periodValues, figures, &StockFigures::onHand);
  if (!st.ok()) return st;
  st = readInto(
      "SELECT OCPI.ARTICULO, SUM(OCPI.Q_ORDENADA - OCPI.Q_RECIBIDA) FROM OCPI, OCP WHERE "
      "OCP.CNSOCP = OCPI.CNSOCP AND OCP.COMPANIA = $1 AND OCP.BODEGA = $2 AND OCPI.ARTICULO IN " +
          codes + " AND OCP.ESTADO <> " + FNSQLFMT("X") +
          " AND OCPI.Q_ORDENADA > OCPI.Q_RECIBIDA GROUP BY OCPI.ARTICULO",
      values, figures, &StockFigures::onOrder);
  if (!st.ok()) return st;
  return readInto(
      "SELECT RQUI.ARTICULO, SUM(RQUI.Q_SOLICITADA - RQUI.Q_ORDENADA) FROM RQUI, RQU WHERE "
      "RQU.CNSRQU = RQUI.CNSRQU AND RQU.COMPANIA = $1 AND RQU.BODEGA = $2 AND RQUI.ARTICULO IN " +
          codes + " AND RQU.ESTADO <> " + FNSQLFMT("X") +
          " AND RQUI.Q_SOLICITADA > RQUI.Q_ORDENADA GROUP BY RQUI.ARTICULO",
      values, figures, &StockFigures::onRequisitions);
}

}  // namespace brixal
