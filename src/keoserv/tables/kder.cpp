/*
 * Declares KDER with its two keys, shared by all threads, and hands out one table object per
 * thread.
 */
#include "keoserv/tables/kder.h"

#include "db/decl.h"

namespace keoserv {

const db::TableDecl& KDER_decl() {
  using R = KDER_Record;
  // KDERLLAVE1 must allow duplicates because it leaves GRUPO out: the rows of two groups for the
  // same procedure both have a blank USUARIO and so the same key.
  static const auto decl =
      db::Decl<R>("KDER", "KDER")
          .text(&R::APLICACION, "APLICACION")
          .text(&R::PROCESO, "PROCESO")
          .text(&R::GRUPO, "GRUPO")
          .text(&R::USUARIO, "USUARIO")
          .byte(&R::A_ADI, "A_ADI")
          .byte(&R::A_MOD, "A_MOD")
          .byte(&R::A_BOR, "A_BOR")
          .byte(&R::A_VERONLY, "A_VERONLY")
          .key("KDERLLAVE", {"APLICACION", "PROCESO", "GRUPO", "USUARIO"}, db::kUnique)
          .key("KDERLLAVE1", {"USUARIO", "APLICACION", "PROCESO"}, db::kDuplicates)
          .build();
  return *decl;
}

KDER_Table::KDER_Table()
    : TableOf(KDER_decl()),
      KDERLLAVE(keyOf(decl(), "KDERLLAVE")),
      KDERLLAVE1(keyOf(decl(), "KDERLLAVE1")) {}

KDER_Table& KDER() {
  thread_local KDER_Table table;
  return table;
}

}  // namespace keoserv
