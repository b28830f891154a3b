/*
 * Builds the PROT declaration once for the whole process and gives each thread its own record
 * buffer over it, with the key found by name in that shared declaration.
 */
#include "gxdata/tables/prot.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& PROT_decl() {
  using R = PROT_Record;
  static const auto decl = db::Decl<R>("PROT", "PROT")
                               .lng(&R::CNSPROT, "CNSPROT")
                               .text(&R::IDTERCERO, "IDTERCERO")
                               .text(&R::IDCONTACTO, "IDCONTACTO")
                               .text(&R::NOMBRE, "NOMBRE")
                               .text(&R::DIRECCION, "DIRECCION")
                               .text(&R::TELEFONO, "TELEFONO")
                               .text(&R::SEXO, "SEXO")
                               .text(&R::EMAIL, "EMAIL")
                               .key("PROTLLAVE1", {"IDTERCERO", "IDCONTACTO"}, db::kUnique)
                               .build();
  return *decl;
}

// The base class is initialised before the key reference, so decl() already has its declaration
// when keyOf() looks up the name that was passed to key().
PROT_Table::PROT_Table() : TableOf(PROT_decl()), PROTLLAVE1(keyOf(decl(), "PROTLLAVE1")) {}

PROT_Table& PROT() {
  thread_local PROT_Table table;
  return table;
}

}  // namespace gxdata
