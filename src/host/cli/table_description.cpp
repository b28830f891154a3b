#include "host/cli/table_description.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "db/schema.h"

namespace host {

int printTableDescription(const db::TableDecl& table, const TableCount& count, std::ostream& out) {
  out << "Table " << table.name() << " (prefix " << table.prefix() << "): ";
  if (count.exists)
    out << count.rows << " rows\n";
  else
    out << "missing in the database\n";
  out << "Columns in row order:\n";
  const std::vector<const db::Column*> lacking = db::missingColumns(table);
  char line[160];
  for (size_t i = 0; i < table.columns().size(); ++i) {
    const db::Column& c = table.columns()[i];
    const bool present = std::find(lacking.begin(), lacking.end(), &c) == lacking.end();
    std::snprintf(line, sizeof line, "  %-24s %s%s\n", table.label(static_cast<int>(i)).c_str(),
                  db::kindOf(c).c_str(), present ? "" : "  missing in the database");
    out << line;
  }
  out << "Keys:\n";
  for (const auto& key : table.keys()) {
    std::string columns;
    for (const db::KeyPart& part : key->parts) {
      if (!columns.empty()) columns += ", ";
      columns += (part.descending ? "-" : "") + table.columns()[part.column].name;
    }
    out << "  " << table.prefix() << ":" << key->name << " (" << columns << "), "
        << (key->unique ? "unique" : "duplicates allowed") << "\n";
  }
  return static_cast<int>(lacking.size());
}

}  // namespace host
