// How many rows each table holds, one COUNT statement per table.
#pragma once

#include <string>
#include <vector>

#include "db/decl.h"

namespace host {

struct TableCount {
  std::string table;
  long long rows = 0;
  bool exists = false;  // false when the statement failed: the table is not there
  std::string error;    // the database's answer when it failed
};

std::vector<TableCount> countRows(const std::vector<const db::TableDecl*>& tables);

}  // namespace host
