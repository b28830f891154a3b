#include "host/cli/table_counts.h"

#include "db/table.h"
#include "gxdata/tables/wdum.h"

namespace host {

std::vector<TableCount> countRows(const std::vector<const db::TableDecl*>& tables) {
  // A buffer of our own: the count lands in its first field.
  thread_local db::TableOf<gxdata::WDUM_Record> scratch(gxdata::WDUM_decl());
  std::vector<TableCount> counts;
  for (const db::TableDecl* t : tables) {
    TableCount c;
    c.table = t->name();
    scratch.clear();
    const db::Status st = scratch.sql("SELECT COUNT(*) FROM " + t->name());
    if (st.ok() && scratch.next().ok()) {
      c.exists = true;
      c.rows = static_cast<long long>(scratch.fieldNumber(0));
      while (scratch.next().ok()) {
      }
    } else {
      c.error = st.ok() ? scratch.lastStatus().text() : st.text();
    }
    counts.push_back(std::move(c));
  }
  return counts;
}

}  // namespace host
