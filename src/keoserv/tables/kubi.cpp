/*
 * Declares KUBI and keeps one table object per thread over the shared declaration.
 */
#include "keoserv/tables/kubi.h"

#include "db/decl.h"

namespace keoserv {

const db::TableDecl& KUBI_decl() {
  using R = KUBI_Record;
  // The key spans the whole row, so a user may have many places but not the same one twice.
  static const auto decl =
      db::Decl<R>("KUBI", "KUBI")
          .text(&R::USUARIO, "USUARIO")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::IDSEDE, "IDSEDE")
          .text(&R::BODEGA, "BODEGA")
          .key("KUBILLAVE", {"USUARIO", "COMPANIA", "IDSEDE", "BODEGA"}, db::kUnique)
          .build();
  return *decl;
}

KUBI_Table::KUBI_Table() : TableOf(KUBI_decl()), KUBILLAVE(keyOf(decl(), "KUBILLAVE")) {}

KUBI_Table& KUBI() {
  thread_local KUBI_Table table;
  return table;
}

}  // namespace keoserv
