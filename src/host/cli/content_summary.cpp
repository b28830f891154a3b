/*
 * Builds the summary from grouped SQL counts and one stock check per article that has a minimum.
 * summarizeContent empties the result and fills it in a fixed order: warehouses come first, since
 * the stock pass only raises counters of warehouses already in the list. The two grouped queries
 * share one scratch record per thread, and the stock pass borrows the global company and puts it
 * back after its loop.
 */
#include "host/cli/content_summary.h"

#include <cstdio>

#include "brix/brix.h"
#include "db/table.h"
#include "gxdata/globals.h"
#include "gxdata/tables/art.h"
#include "gxdata/tables/wdum.h"
#include "runtime/date.h"

namespace host {
namespace {

// Serves as a record for ad hoc queries: the result columns land in its fields by position. CAMPO1
// is the first column, while fieldNumber counts from 0, so fieldNumber(2) is the third. The object
// is reused, so readers clear it and copy their rows out.
db::TableOf<gxdata::WDUM_Record>& scratch() {
  thread_local db::TableOf<gxdata::WDUM_Record> t(gxdata::WDUM_decl());
  return t;
}

db::Status readWarehouses(ContentSummary& out) {
  auto& w = scratch();
  w.clear();
  if (db::Status st = w.sql(
          "SELECT ART.COMPANIA, ART.BODEGA, COUNT(*) FROM ART GROUP BY ART.COMPANIA, ART.BODEGA "
          "ORDER BY ART.COMPANIA, ART.BODEGA");
      !st.ok())
    return st;
  while (w.next().ok())
    out.warehouses.push_back(
        {w.CAMPO1.str(), w.CAMPO2.str(), static_cast<long long>(w.fieldNumber(2)), 0});
  return db::Status::OK();
}

db::Status readRequisitionStates(ContentSummary& out) {
  auto& w = scratch();
  w.clear();
  if (db::Status st = w.sql(
          "SELECT RQU.COMPANIA, RQU.BODEGA, RQU.ESTADO, COUNT(*) FROM RQU GROUP BY RQU.COMPANIA, "
          "RQU.BODEGA, RQU.ESTADO ORDER BY RQU.COMPANIA, RQU.BODEGA, RQU.ESTADO");
      !st.ok())
    return st;
  while (w.next().ok())
    out.requisitions.push_back(
        {w.CAMPO1.str(), w.CAMPO2.str(), w.CAMPO3.str(), static_cast<long long>(w.fieldNumber(3))});
  return db::Status::OK();
}

// Stock on hand is the stock check's own figure, for this month.
db::Status countBelowMinimum(ContentSummary& out) {
  struct Limit {
    std::string company, warehouse, article;
    double minimum;
  };
  // The articles are collected first, so the ART scan is over before VEREXIST is called.
  std::vector<Limit> limits;
  auto& ART = gxdata::ART();
  if (db::Status st = ART.sql("SELECT * FROM ART WHERE ART.Q_MINIMO > 0"); !st.ok()) return st;
  while (ART.next().ok())
    limits.push_back({ART.COMPANIA.str(), ART.BODEGA.str(), ART.ARTICULO.str(), ART.Q_MINIMO});

  char year[8], month[4];
  const rt::Date today = rt::today();
  std::snprintf(year, sizeof year, "%04d", rt::yearOf(today));
  std::snprintf(month, sizeof month, "%02d", rt::monthOf(today));
  gxdata::PCTO_Group noDimensions;
  // The stock check reads the user's company; the company of each article stands in for it.
  const rt::Text<20> userCompany = GLO::CIAUSR;
  for (const Limit& l : limits) {
    GLO::CIAUSR = l.company;
    // Stock equal to the minimum is enough: with a minimum of 10, a stock of 10 is skipped and 9
    // counts as below.
    if (brixal::VEREXIST(l.warehouse, l.article, year, month, noDimensions) >= l.minimum) continue;
    for (WarehouseSummary& w : out.warehouses)
      if (w.company == l.company && w.warehouse == l.warehouse) ++w.belowMinimum;
  }
  GLO::CIAUSR = userCompany;
  return db::Status::OK();
}

}  // namespace

std::string requisitionStateName(std::string_view state) {
  if (state == "1") return "registered";
  if (state == "2") return "assigned";
  if (state == "X") return "annulled";
  return std::string(state);
}

db::Status summarizeContent(ContentSummary& out) {
  out = {};
  if (db::Status st = readWarehouses(out); !st.ok()) return st;
  if (db::Status st = readRequisitionStates(out); !st.ok()) return st;
  return countBelowMinimum(out);
}

}  // namespace host
