#include "host/cli/schema_tables.h"

#include "gxdata/tables.h"
#include "keoserv/tables.h"

namespace host {

// The application's tables, then those of the system services (users, rights, settings).
const std::vector<const db::TableDecl*>& schemaTables() {
  static const std::vector<const db::TableDecl*> tables = [] {
    std::vector<const db::TableDecl*> all = gxdata::allTables();
    const auto& services = keoserv::keoservTables();
    all.insert(all.end(), services.begin(), services.end());
    return all;
  }();
  return tables;
}

}  // namespace host
