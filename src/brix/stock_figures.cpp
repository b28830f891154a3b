// Stock on hand and quantities on order of many articles in one pass: the same figures as
// VEREXIST and VERORDENADA with a cleared dimension group, summed by the database per article.
#include <algorithm>

#include "brix/brix.h"
#include "brix/scratch.h"
#include "db/database.h"
#include "gxdata/globals.h"

namespace brixal {

namespace {

using brix::FNSQLFMT;

// On SQLite the values are bound and the codes are as many as the next power of two from 16
// (the last code repeated, which an IN list takes as once): the statements' texts are then the
// same from call to call, each prepared once per session. On PostgreSQL they are written as
// literals: a statement prepared with a thousand placeholders gets a generic plan there that
// reads the figures at half the speed of one planned for the codes it has.
class Terms {
 public:
  Terms(std::string_view warehouse, std::string_view period,
        const std::vector<std::string>& articles)
      : bound_(db::backend() == db::Backend::Sqlite) {
    add(GLO::CIAUSR.view());
    add(warehouse);
    add(period);
    size_t count = articles.size();
    if (bound_) {
      count = 16;
      while (count < articles.size()) count *= 2;
    }
    codes_ = "(";
    for (size_t i = 0; i < count; ++i) {
      if (i) codes_ += ", ";
      codes_ += add(articles[std::min(i, articles.size() - 1)]);
    }
    codes_ += ")";
  }
  // The company, the warehouse and the period: their placeholder or their literal.
  const std::string& company() const { return terms_[0]; }
  const std::string& warehouse() const { return terms_[1]; }
  const std::string& period() const { return terms_[2]; }
  // "(code, code, ...)".
  const std::string& codes() const { return codes_; }
  const std::vector<db::SqlValue>& values() const { return values_; }

 private:
  const std::string& add(std::string_view v) {
    if (bound_) {
      values_.push_back(db::SqlValue::ofText(v));
      terms_.push_back("$" + std::to_string(values_.size()));
    } else {
      terms_.push_back(FNSQLFMT(v));
    }
    return terms_.back();
  }
  bool bound_;
  std::vector<std::string> terms_;
  std::vector<db::SqlValue> values_;
  std::string codes_;
};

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
  const Terms t(warehouse, std::string(year) + std::string(month), articles);

  // The latest period with balances up to the one asked for, as VEREXIST takes it (year and
  // month are fixed-width texts, so their joined text orders as the period does), and the sum
  // of its balances: the codes are looked up once, in the latest periods, and each article's
  // rows of its period are read by the key.
  db::Status st = readInto(
      "SELECT LATEST.ARTICULO, (SELECT SUM(SAI.EXIST) FROM SAI WHERE SAI.COMPANIA = " +
          t.company() + " AND SAI.BODEGA = " + t.warehouse() +
          " AND SAI.ARTICULO = LATEST.ARTICULO AND SAI.ANO || SAI.MES = LATEST.PERIODO) FROM "
          "(SELECT SAI.ARTICULO AS ARTICULO, MAX(SAI.ANO || SAI.MES) AS PERIODO FROM SAI WHERE "
          "SAI.COMPANIA = " +
          t.company() + " AND SAI.BODEGA = " + t.warehouse() + " AND SAI.ARTICULO IN " + t.codes() +
          " AND SAI.ANO || SAI.MES <= " + t.period() + " GROUP BY SAI.ARTICULO) LATEST",
      t.values(), figures, &StockFigures::onHand);
  if (!st.ok()) return st;
  st = readInto(
      "SELECT OCPI.ARTICULO, SUM(OCPI.Q_ORDENADA - OCPI.Q_RECIBIDA) FROM OCPI, OCP WHERE "
      "OCP.CNSOCP = OCPI.CNSOCP AND OCP.COMPANIA = " +
          t.company() + " AND OCP.BODEGA = " + t.warehouse() + " AND OCPI.ARTICULO IN " +
          t.codes() + " AND OCP.ESTADO <> " + FNSQLFMT("X") +
          " AND OCPI.Q_ORDENADA > OCPI.Q_RECIBIDA GROUP BY OCPI.ARTICULO",
      t.values(), figures, &StockFigures::onOrder);
  if (!st.ok()) return st;
  return readInto(
      "SELECT RQUI.ARTICULO, SUM(RQUI.Q_SOLICITADA - RQUI.Q_ORDENADA) FROM RQUI, RQU WHERE "
      "RQU.CNSRQU = RQUI.CNSRQU AND RQU.COMPANIA = " +
          t.company() + " AND RQU.BODEGA = " + t.warehouse() + " AND RQUI.ARTICULO IN " +
          t.codes() + " AND RQU.ESTADO <> " + FNSQLFMT("X") +
          " AND RQUI.Q_SOLICITADA > RQUI.Q_ORDENADA GROUP BY RQUI.ARTICULO",
      t.values(), figures, &StockFigures::onRequisitions);
}

}  // namespace brixal
