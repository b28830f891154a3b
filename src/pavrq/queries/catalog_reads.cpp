/*
 * Gives the catalog queries their common reads: the stock of an article, asked for with today's
 * year and month, and a keyed read that never leaves a stale row in the buffer.
 */
#include "pavrq/queries/catalog_reads.h"

#include <cstdio>

#include "brix/brix.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "runtime/date.h"

namespace pavrq::queries::catalog {

Period currentPeriod() {
  const rt::Date today = rt::today();
  Period p;
  // Zero padding keeps the widths fixed: March gives "03".
  std::snprintf(p.year, sizeof p.year, "%04d", rt::yearOf(today));
  std::snprintf(p.month, sizeof p.month, "%02d", rt::monthOf(today));
  return p;
}

double stockOnHand(std::string_view warehouse, std::string_view article) {
  gxdata::PCTO_Group& PCTO = GLO::PCTO;
  PCTO.clear();
  const Period p = currentPeriod();
  return brixal::VEREXIST(warehouse, article, p.year, p.month, PCTO);
}

void readOrClear(db::Table& table, const db::Key& key) {
  // Any failed read clears, not only a missing row, and the key fields go too.
  if (!table.get(key).ok()) table.clear();
}

core::Rows<core::OrderDecl> articleOrders() {
  return {
      {"ARTLLAVE", classlib::LocatorKind::Entry, "ART:ARTICULO", "?Tab:1", "?ART:ARTICULO"},
      {"ARTLLAVE5", classlib::LocatorKind::Entry, "ART:DESCRIPCION", "?Tab:2", "?ART:DESCRIPCION"}};
}

}  // namespace pavrq::queries::catalog
