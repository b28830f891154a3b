#include "host/demo/demo_data.h"

#include <string>
#include <vector>

#include "db/transaction.h"
#include "gxdata/tables.h"
#include "host/demo/demo_parts.h"

namespace host {

db::Status loadDemoData(DemoLoadCounts* counts) {
  std::vector<std::string> tables;
  for (const db::TableDecl* t : gxdata::allTables()) tables.push_back(t->name());
  // Everything or nothing: a load that stops half-way leaves the database as it was.
  db::Transaction tx(tables, 5000);
  if (!tx.status().ok()) return tx.status();

  demo::Demo demo;
  demo.today = rt::today();
  // Reference data first, then the documents that point to it; quotation headers before the
  // assignments that name them, their items after.
  using Loader = db::Status (*)(demo::Demo&);
  const Loader loaders[] = {
      demo::loadStaff,
      demo::loadParameters,
      demo::loadDimensions,
      demo::loadArticlesAndStock,
      demo::loadSuppliersAndGroups,
      demo::loadAssignmentSuppliers,
      demo::loadReplenishmentExamples,
      demo::loadQuotationHeaders,
      demo::loadRequisitions,
      demo::loadQuotationItems,
      demo::loadOrdersAndReceipts,
  };
  for (Loader load : loaders)
    if (db::Status st = load(demo); !st.ok()) return st;
  if (db::Status st = tx.commit(); !st.ok()) return st;
  if (counts) *counts = demo.counts;
  return db::Status::OK();
}

}  // namespace host
