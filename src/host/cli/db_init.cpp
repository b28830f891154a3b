/*
 * Brings a database up to the current schema and, on request, fills it with the demo. The steps
 * depend on their order: open, count the tables, create the missing ones, load the demo rows, then
 * make the demo users. A step that fails has its reason printed and ends the command with 1,
 * without running the later ones.
 */
#include <filesystem>
#include <system_error>

#include "db/database.h"
#include "db/schema.h"
#include "host/cli/db_commands.h"
#include "host/cli/demo_users.h"
#include "host/cli/schema_tables.h"
#include "host/cli/table_counts.h"
#include "host/common/connection.h"
#include "host/common/host_settings.h"
#include "host/demo/demo_data.h"

namespace host {

int runDbInit(const DbOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> connection =
      openForDbCommand(options, false, "db init", out, err);
  if (!connection) return 1;

  // Which tables are there already, to say what the schema step did.
  int existing = 0;
  for (const TableCount& c : countRows(schemaTables()))
    if (c.exists) ++existing;
  if (db::Status st = db::createSchema(schemaTables()); !st.ok()) {
    err << "pavrq db init: creating the tables failed: " << st.text() << "\n";
    db::close();
    return 1;
  }
  const int total = static_cast<int>(schemaTables().size());
  // The count of existing tables was taken before createSchema, so the difference is what this run
  // made: 40 tables in the schema with 38 found give 2 created.
  out << "Schema: " << total - existing << " tables created, " << existing << " already there\n";

  if (options.demo) {
    DemoLoadCounts counts;
    if (db::Status st = loadDemoData(&counts); !st.ok()) {
      err << "pavrq db init: loading the demo data failed, nothing of it was kept: " << st.text()
          << "\n";
      db::close();
      return 1;
    }
    out << "Demo data: " << counts.inserted << " rows added, " << counts.present
        << " already there\n";
    out << "  company " << kDemoCompany << " " << kDemoCompanyName << ", site " << kDemoSite
        << ", warehouses";
    const char* separator = " ";
    for (const DemoWarehouse& w : kDemoWarehouses) {
      out << separator << w.code << " " << w.name;
      separator = ", ";
    }
    out << "\n";
    PasswdHint hint{.binary = "pavrq", .database = printableConnection(*connection)};
    std::error_code ec;
    // The link names the running program, so the printed command works even when pavrq is not on
    // the PATH. When it cannot be read, the plain name stays.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) hint.binary = self.string();
    if (db::Status st = ensureDemoUsers(loadHostSettings(), out, hint); !st.ok()) {
      err << "pavrq db init: making the demo users failed: " << st.text() << "\n";
      db::close();
      return 1;
    }
  }
  db::close();
  return 0;
}

}  // namespace host
