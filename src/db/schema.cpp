#include "db/schema.h"

#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "db/detail/sql_text.h"
#include "db/detail/write_counters.h"
#include "db/fold.h"
#include "db/row_scan.h"
#include "runtime/text.h"

namespace db {

namespace {

// Names come from the declaration, never from outside input.
bool columnExists(const TableDecl& d, const Column& c) {
  return exec("SELECT " + d.name() + "." + c.name + " FROM " + d.name() + " WHERE 1 = 0").ok();
}

// A table made by an older build lacks the columns declared since: they are added with their
// defaults, so its rows stay and read as before, blank or 0 in the new columns.
Status addMissingColumns(const TableDecl& d) {
  for (const Column* c : missingColumns(d))
    if (Status st = exec("ALTER TABLE " + d.name() + " ADD COLUMN " +
                         detail::columnDefinition(*c, backend()));
        !st.ok())
      return st;
  return Status::OK();
}

// A text column made by an older build may be narrower than declared since: PostgreSQL holds
// it to its width, so it is widened (no rewrite of the rows). A column is never narrowed: the
// values it holds may not fit. SQLite keeps any text whatever its column's declared width.
Status widenGrownColumns(const TableDecl& d) {
  if (backend() != Backend::Postgres) return Status::OK();
  std::vector<std::pair<int, int>> narrower;  // column, width in the database
  Status st = scanRows(
      "SELECT column_name, character_maximum_length FROM information_schema.columns "
      "WHERE table_schema = current_schema() AND table_name = $1 "
      "AND character_maximum_length IS NOT NULL",
      {SqlValue::ofText(rt::lower(d.name()))}, [&](const ScanValue* v, int) {
        const int c = d.columnIndex(v[0].text);
        const int width = static_cast<int>(v[1].number);
        if (c >= 0 && d.columns()[c].type == Type::Text &&
            width < static_cast<int>(d.columns()[c].width))
          narrower.emplace_back(c, width);
        return true;
      });
  for (const auto& [c, width] : narrower) {
    if (!st.ok()) break;
    const Column& column = d.columns()[c];
    st = exec("ALTER TABLE " + d.name() + " ALTER COLUMN " + column.name + " TYPE VARCHAR(" +
              std::to_string(column.width) + ") COLLATE \"C\"");
  }
  return st;
}

}  // namespace

std::vector<const Column*> missingColumns(const TableDecl& d) {
  // One statement when nothing is missing, the usual case; one per column otherwise.
  std::vector<const Column*> missing;
  if (exec("SELECT " + detail::columnList(d) + " FROM " + d.name() + " WHERE 1 = 0").ok())
    return missing;
  for (const Column& c : d.columns())
    if (!columnExists(d, c)) missing.push_back(&c);
  return missing;
}

Status createSchema(const std::vector<const TableDecl*>& tables) {
  // The folded-text indexes need the folding function first (SQLite's comes with each
  // connection).
  // On PostgreSQL every table counts the transactions that write it (write_counters.h).
  const bool pg = backend() == Backend::Postgres;
  if (pg) {
    std::vector<std::string> common = detail::writeCounterDdl();
    common.insert(common.begin(), detail::foldFunctionDdl());
    for (const std::string& s : common)
      if (Status st = exec(s); !st.ok()) return st;
  }
  for (const TableDecl* d : tables) {
    const std::vector<std::string> statements = detail::schemaOf(*d, backend());
    for (size_t i = 0; i < statements.size(); ++i) {
      if (Status st = exec(statements[i]); !st.ok()) return st;
      // The table is there: before its indexes, the columns they may name.
      if (i == 0) {
        if (Status st = addMissingColumns(*d); !st.ok()) return st;
        if (Status st = widenGrownColumns(*d); !st.ok()) return st;
      }
    }
    if (pg)
      if (Status st = exec(detail::writeCounterTrigger(*d)); !st.ok()) return st;
  }
  return Status::OK();
}

Status dropSchema(const std::vector<const TableDecl*>& tables) {
  for (const TableDecl* d : tables)
    if (Status st = exec("DROP TABLE IF EXISTS " + d->name()); !st.ok()) return st;
  return Status::OK();
}

}  // namespace db
