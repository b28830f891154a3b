// A short account of what a database holds, for `pavrq db describe`: its warehouses with their
// articles, its requisitions by state, and the articles whose stock is below their minimum.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/status.h"

namespace host {

struct WarehouseSummary {
  std::string company, warehouse;
  long long articles = 0;
  long long belowMinimum = 0;  // stock on hand this month below ART:Q_MINIMO
};

struct RequisitionStateCount {
  std::string company, warehouse, state;
  long long requisitions = 0;
};

struct ContentSummary {
  std::vector<WarehouseSummary> warehouses;
  std::vector<RequisitionStateCount> requisitions;
};

db::Status summarizeContent(ContentSummary& out);

// "registered", "assigned", "annulled" for the codes "1", "2", "X"; the code itself otherwise.
std::string requisitionStateName(std::string_view state);

}  // namespace host
