/*
 * Declares KUSR with a key by user and one by group, and keeps one table object per thread.
 */
#include "keoserv/tables/kusr.h"

#include "db/decl.h"

namespace keoserv {

const db::TableDecl& KUSR_decl() {
  using R = KUSR_Record;
  static const auto decl = db::Decl<R>("KUSR", "KUSR")
                               .text(&R::USUARIO, "USUARIO")
                               .text(&R::NOMBRE, "NOMBRE")
                               .text(&R::GRUPO, "GRUPO")
                               .text(&R::CLAVE, "CLAVE")
                               .text(&R::ACTIVO, "ACTIVO")
                               .key("KUSRLLAVE", {"USUARIO"}, db::kUnique)
                               .key("KUSRLLAVE1", {"GRUPO", "USUARIO"}, db::kUnique)
                               .build();
  return *decl;
}

KUSR_Table::KUSR_Table()
    : TableOf(KUSR_decl()),
      KUSRLLAVE(keyOf(decl(), "KUSRLLAVE")),
      KUSRLLAVE1(keyOf(decl(), "KUSRLLAVE1")) {}

// accessOf clears this same buffer and reads through it, so a caller on the same thread must not
// count on its KUSR row after that call.
KUSR_Table& KUSR() {
  thread_local KUSR_Table table;
  return table;
}

}  // namespace keoserv
