// The demo data set: one company with two warehouses, its staff, articles with stock, suppliers
// and supply groups, dimension rules, purchasing parameters, consecutives, system variables and
// requisitions in every state with the quotations, purchase order and receipt that followed. It
// gives every window of the module something to show on a fresh database.
#pragma once

#include <string_view>

#include "db/status.h"

namespace host {

// The company the demo belongs to; the host shows its name once people sign in.
inline constexpr std::string_view kDemoCompany = "C01";
inline constexpr std::string_view kDemoCompanyName = "Industrias del Valle S.A.";
inline constexpr std::string_view kDemoSite = "S01";

struct DemoWarehouse {
  std::string_view code, name;
};
inline constexpr DemoWarehouse kDemoWarehouses[] = {{"01", "Bodega Central"},
                                                    {"02", "Bodega Planta"}};

// What a load did: rows written, and rows that were already there (left as they were).
struct DemoLoadCounts {
  int inserted = 0;
  int present = 0;
};

// Loads the demo into the open database, whose schema must exist, in one transaction: either
// all of it is written or nothing is. A row whose primary key is taken is left as it is, so a
// second load adds nothing; documents are recognised by their numbers, so a load on another
// day does not make them again under new internal keys.
db::Status loadDemoData(DemoLoadCounts* counts = nullptr);

}  // namespace host
