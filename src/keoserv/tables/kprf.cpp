/*
 * Declares KPRF, one flag row per application and procedure, and keeps one table object per
 * thread.
 */
#include "keoserv/tables/kprf.h"

#include "db/decl.h"

namespace keoserv {

const db::TableDecl& KPRF_decl() {
  using R = KPRF_Record;
  // The unique key also means that the join on KPRF in accessOf cannot multiply the user's row.
  static const auto decl = db::Decl<R>("KPRF", "KPRF")
                               .text(&R::APLICACION, "APLICACION")
                               .text(&R::PROCESO, "PROCESO")
                               .text(&R::FLAG, "FLAG")
                               .key("KPRFLLAVE", {"APLICACION", "PROCESO"}, db::kUnique)
                               .build();
  return *decl;
}

KPRF_Table::KPRF_Table() : TableOf(KPRF_decl()), KPRFLLAVE(keyOf(decl(), "KPRFLLAVE")) {}

KPRF_Table& KPRF() {
  thread_local KPRF_Table table;
  return table;
}

}  // namespace keoserv
