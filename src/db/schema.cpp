#include "db/schema.h"

#include "db/database.h"
#include "db/detail/sql_text.h"
#include "db/fold.h"

namespace db {

Status createSchema(const std::vector<const TableDecl*>& tables) {
  // The folded-text indexes need the folding function first (SQLite's comes with each
  // connection).
  if (backend() == Backend::Postgres)
    if (Status st = exec(detail::foldFunctionDdl()); !st.ok()) return st;
  for (const TableDecl* d : tables)
    for (const std::string& s : detail::schemaOf(*d, backend()))
      if (Status st = exec(s); !st.ok()) return st;
  return Status::OK();
}

Status dropSchema(const std::vector<const TableDecl*>& tables) {
  for (const TableDecl* d : tables)
    if (Status st = exec("DROP TABLE IF EXISTS " + d->name()); !st.ok()) return st;
  return Status::OK();
}

}  // namespace db
