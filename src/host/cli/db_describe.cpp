/*
 * Prints what a database holds, in one of two forms. With tables named, the names are resolved
 * against the schema and those tables described; without, the row counts come first, then the
 * missing tables and columns, and the content summary only when nothing is missing. Row counts are
 * matched to table declarations by index, so both lists must keep the same order. runDbDescribe
 * closes the connection that openForDbCommand opened before it returns.
 */
#include <cstdio>

#include "db/database.h"
#include "db/schema.h"
#include "host/cli/content_summary.h"
#include "host/cli/db_commands.h"
#include "host/cli/schema_tables.h"
#include "host/cli/table_counts.h"
#include "host/cli/table_description.h"
#include "host/common/connection.h"
#include "runtime/text.h"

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
  // The rows must arrive sorted by company and warehouse: a change of warehouse starts a new line,
  // and the same one goes on after a comma. For C1/B1, a count of 3 in state "1" and 2 in state
  // "X" print as C1/B1: 3 registered ("1"), 2 annulled ("X").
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

// The declaration of a table named on the command line, whatever its case; null when the
// database has no such table.
const db::TableDecl* tableNamed(const std::string& name) {
  for (const db::TableDecl* d : schemaTables())
    if (rt::upper(d->name()) == rt::upper(name)) return d;
  return nullptr;
}

int describeTables(const std::vector<std::string>& names, std::ostream& out, std::ostream& err) {
  // The names are all resolved before a table is counted or described, so one unknown name ends
  // the command with 2 and no partial description.
  std::vector<const db::TableDecl*> tables;
  for (const std::string& name : names) {
    const db::TableDecl* d = tableNamed(name);
    if (!d) {
      err << "pavrq db describe: there is no table \"" << name
          << "\"; the tables are listed by pavrq db describe\n";
      return 2;
    }
    tables.push_back(d);
  }
  const std::vector<TableCount> counts = countRows(tables);
  for (size_t i = 0; i < tables.size(); ++i) {
    if (i) out << "\n";
    if (const int missing = printTableDescription(*tables[i], counts[i], out); missing > 0)
      out << missing << " columns are missing in the database; pavrq db init adds them\n";
  }
  return 0;
}

}  // namespace

int runDbDescribe(const DbOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> connection =
      openForDbCommand(options, true, "db describe", out, err);
  if (!connection) return 1;
  if (!options.tables.empty()) {
    const int code = describeTables(options.tables, out, err);
    db::close();
    return code;
  }
  const std::vector<TableCount> counts = countRows(schemaTables());
  printCounts(counts, out);

  int missing = 0;
  std::string lacking;  // "VIA (DESCRIPCION), ..."
  for (size_t i = 0; i < counts.size(); ++i) {
    // A missing table is only counted; its columns are not looked up, since creating the table
    // brings them along.
    if (!counts[i].exists) {
      ++missing;
      continue;
    }
    const std::vector<const db::Column*> columns = db::missingColumns(*schemaTables()[i]);
    if (columns.empty()) continue;
    lacking += (lacking.empty() ? "" : ", ") + counts[i].table + " (";
    for (size_t k = 0; k < columns.size(); ++k) lacking += (k ? ", " : "") + columns[k]->name;
    lacking += ")";
  }
  if (missing > 0)
    out << missing << " tables are missing; create them with: pavrq db init --db "
        << printableConnection(*connection) << "\n";
  if (!lacking.empty())
    out << "Tables made by another build lack columns: " << lacking
        << "; add them with: pavrq db init --db " << printableConnection(*connection) << "\n";
  // The summary queries read tables such as ART and RQU, so they run only when the schema is
  // complete. A schema with gaps still ends with 0, after the messages that say how to fill them.
  if (missing == 0 && lacking.empty()) {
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
