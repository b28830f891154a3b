/*
 * Declares KCFG's columns and unique key once for the whole process, and gives each thread its own
 * table object over that shared declaration.
 */
#include "keoserv/tables/kcfg.h"

#include "db/decl.h"

namespace keoserv {

const db::TableDecl& KCFG_decl() {
  using R = KCFG_Record;
  // SETTING is outside the key, so a field has one setting per group.
  static const auto decl = db::Decl<R>("KCFG", "KCFG")
                               .text(&R::PREFIJO, "PREFIJO")
                               .text(&R::USO, "USO")
                               .text(&R::GRUPO, "GRUPO")
                               .text(&R::SETTING, "SETTING")
                               .key("KCFGLLAVE", {"PREFIJO", "USO", "GRUPO"}, db::kUnique)
                               .build();
  return *decl;
}

KCFG_Table::KCFG_Table() : TableOf(KCFG_decl()), KCFGLLAVE(keyOf(decl(), "KCFGLLAVE")) {}

KCFG_Table& KCFG() {
  thread_local KCFG_Table table;
  return table;
}

}  // namespace keoserv
