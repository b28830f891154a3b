#include <cstdio>

#include "db/database.h"
#include "host/cli/content_summary.h"
#include "host/cli/db_commands.h"
#include "host/cli/schema_tables.h"
#include "host/cli/table_counts.h"
#include "host/common/connection.h"

namespace host {
namespace {

void printCounts(const std::vector<TableCount>& counts, std::ostream& out) {
  out << "Rows per table:\n";
  char line[128];
  for (const TableCount& c : counts) {
    if (c.exists)
      std::snprintf(line, sizeof line, "  %-6s %8lld\n", c.table.c_str(), c.rows);
    else
      std::snprintf(line, sizeof line, "  %-6s  missing\n", c.table.c_str());
    out << line;
  }
}

void printSummary(const ContentSummary& s, std::ostream& out) {
  out << "Warehouses:\n";
  if (s.warehouses.empty()) out << "  none (no articles)\n";
  for (const WarehouseSummary& w : s.warehouses)
    out << "  " << w.company << "/" << w.warehouse << ": " << w.articles << " articles, "
        << w.belowMinimum << " below their minimum stock\n";
  out << "Requisitions by state:\n";
  if (s.requisitions.empty()) out << "  none\n";
  std::string current;
  for (const RequisitionStateCount& r : s.requisitions) {
    const std::string warehouse = r.company + "/" + r.warehouse;
    if (warehouse != current) {
      if (!current.empty()) out << "\n";
      out << "  " << warehouse << ": ";
      current = warehouse;
    } else {
      out << ", ";
    }
    out << r.requisitions << " " << requisitionStateName(r.state) << " (\"" << r.state << "\")";
  }
  if (!current.empty()) out << "\n";
}

}  // namespace

int runDbDescribe(const DbOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> connection =
      openForDbCommand(options, true, "db describe", out, err);
  if (!connection) return 1;
  const std::vector<TableCount> counts = countRows(schemaTables());
  printCounts(counts, out);

  int missing = 0;
  for (const TableCount& c : counts)
    if (!c.exists) ++missing;
  if (missing > 0) {
    out << missing << " tables are missing; create them with: pavrq db init --db "
        << printableConnection(*connection) << "\n";
  } else {
    ContentSummary summary;
    if (db::Status st = summarizeContent(summary); !st.ok()) {
      err << "pavrq db describe: reading the content failed: " << st.text() << "\n";
      db::close();
      return 1;
    }
    printSummary(summary, out);
  }
  db::close();
  return 0;
}

}  // namespace host
