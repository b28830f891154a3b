// Stock on hand and quantities on order of many articles in one pass: the same figures as
// VEREXIST and VERORDENADA with a cleared dimension group, summed by the database per article.
#include "brix/brix.h"
#include "brix/scratch.h"
#include "gxdata/globals.h"

namespace brixal {

namespace {

using brix::FNSQLFMT;

// "(lit1, lit2, ...)" of the articles.
std::string inList(const std::vector<std::string>& articles) {
  std::string s = "(";
  for (size_t i = 0; i < articles.size(); ++i) s += (i ? ", " : "") + FNSQLFMT(articles[i]);
  return s + ")";
}

// Reads the rows (article, figure) of `statement` into the figure `field` of each article.
db::Status readInto(const std::string& statement,
                    std::unordered_map<std::string, StockFigures>& figures,
                    double StockFigures::*field) {
  auto& w = brix::detail::scratchWDUM();
  w.clear();
  if (db::Status st = w.sql(statement); !st.ok()) return st;
  db::Status st;
  while ((st = w.next()).ok()) {
    const auto it = figures.find(std::string(w.CAMPO1.clipped()));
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
  const std::string company = FNSQLFMT(GLO::CIAUSR.view());
  const std::string where = FNSQLFMT(warehouse);
  const std::string codes = inList(articles);

  // The latest period with balances up to the one asked for, as VEREXIST takes it: year and
  // month are fixed-width texts, so their joined text orders as the period does.
  const std::string balances =
      "SAI.COMPANIA = " + company + " AND SAI.BODEGA = " + where + " AND SAI.ARTICULO IN " + codes;
  db::Status st = readInto(
      "SELECT SAI.ARTICULO, SUM(SAI.EXIST) FROM SAI, (SELECT SAI.ARTICULO AS ARTICULO, "
      "MAX(SAI.ANO || SAI.MES) AS PERIODO FROM SAI WHERE " +
          balances +
          " AND SAI.ANO || SAI.MES <= " + FNSQLFMT(std::string(year) + std::string(month)) +
          " GROUP BY SAI.ARTICULO) LATEST WHERE " + balances +
          " AND SAI.ARTICULO = LATEST.ARTICULO AND SAI.ANO || SAI.MES = LATEST.PERIODO"
          " GROUP BY SAI.ARTICULO",
      figures, &StockFigures::onHand);
  if (!st.ok()) return st;
  st = readInto(
      "SELECT OCPI.ARTICULO, SUM(OCPI.Q_ORDENADA - OCPI.Q_RECIBIDA) FROM OCPI, OCP WHERE "
      "OCP.CNSOCP = OCPI.CNSOCP AND OCP.COMPANIA = " +
          company + " AND OCP.BODEGA = " + where + " AND OCPI.ARTICULO IN " + codes +
          " AND OCP.ESTADO <> " + FNSQLFMT("X") +
          " AND OCPI.Q_ORDENADA > OCPI.Q_RECIBIDA GROUP BY OCPI.ARTICULO",
      figures, &StockFigures::onOrder);
  if (!st.ok()) return st;
  return readInto(
      "SELECT RQUI.ARTICULO, SUM(RQUI.Q_SOLICITADA - RQUI.Q_ORDENADA) FROM RQUI, RQU WHERE "
      "RQU.CNSRQU = RQUI.CNSRQU AND RQU.COMPANIA = " +
          company + " AND RQU.BODEGA = " + where + " AND RQUI.ARTICULO IN " + codes +
          " AND RQU.ESTADO <> " + FNSQLFMT("X") +
          " AND RQUI.Q_SOLICITADA > RQUI.Q_ORDENADA GROUP BY RQUI.ARTICULO",
      figures, &StockFigures::onRequisitions);
}

}  // namespace brixal
