/*
 * Declares KRES and keeps one table object per thread over the shared declaration.
 */
#include "keoserv/tables/kres.h"

#include "db/decl.h"

namespace keoserv {

const db::TableDecl& KRES_decl() {
  using R = KRES_Record;
  // CODIGO is outside the key, so a control has one restriction per group and a second needs
  // another GRUPO.
  static const auto decl =
      db::Decl<R>("KRES", "KRES")
          .text(&R::APLICACION, "APLICACION")
          .text(&R::PROCESO, "PROCESO")
          .text(&R::USO, "USO")
          .text(&R::GRUPO, "GRUPO")
          .text(&R::CODIGO, "CODIGO")
          .key("KRESLLAVE", {"APLICACION", "PROCESO", "USO", "GRUPO"}, db::kUnique)
          .build();
  return *decl;
}

KRES_Table::KRES_Table() : TableOf(KRES_decl()), KRESLLAVE(keyOf(decl(), "KRESLLAVE")) {}

KRES_Table& KRES() {
  thread_local KRES_Table table;
  return table;
}

}  // namespace keoserv
