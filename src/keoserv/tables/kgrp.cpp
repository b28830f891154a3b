/*
 * Declares KGRP, keyed by the group code alone, and keeps one table object per thread.
 */
#include "keoserv/tables/kgrp.h"

#include "db/decl.h"

namespace keoserv {

const db::TableDecl& KGRP_decl() {
  using R = KGRP_Record;
  static const auto decl = db::Decl<R>("KGRP", "KGRP")
                               .text(&R::GRUPO, "GRUPO")
                               .text(&R::DESCRIPCION, "DESCRIPCION")
                               .key("KGRPLLAVE", {"GRUPO"}, db::kUnique)
                               .build();
  return *decl;
}

// The base is built before the key member, so decl() can already be asked for the key.
KGRP_Table::KGRP_Table() : TableOf(KGRP_decl()), KGRPLLAVE(keyOf(decl(), "KGRPLLAVE")) {}

KGRP_Table& KGRP() {
  thread_local KGRP_Table table;
  return table;
}

}  // namespace keoserv
