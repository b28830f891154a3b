/*
 * Declares KTFL, one row of flags per table prefix, and keeps one table object per thread.
 */
#include "keoserv/tables/ktfl.h"

#include "db/decl.h"

namespace keoserv {

const db::TableDecl& KTFL_decl() {
  using R = KTFL_Record;
  static const auto decl = db::Decl<R>("KTFL", "KTFL")
                               .text(&R::PREFIJO, "PREFIJO")
                               .text(&R::FLAGS, "FLAGS")
                               .key("KTFLLLAVE", {"PREFIJO"}, db::kUnique)
                               .build();
  return *decl;
}

// The key name must be spelled as in the declaration, since keyOf asserts that it exists.
KTFL_Table::KTFL_Table() : TableOf(KTFL_decl()), KTFLLLAVE(keyOf(decl(), "KTFLLLAVE")) {}

KTFL_Table& KTFL() {
  thread_local KTFL_Table table;
  return table;
}

}  // namespace keoserv
