/*
 * Declares the currency row, found by its code alone, and gives each thread a buffer over the one
 * shared declaration.
 */
#include "gxdata/tables/mnd.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& MND_decl() {
  using R = MND_Record;
  static const auto decl = db::Decl<R>("MND", "MND")
                               .text(&R::MONEDA, "MONEDA")
                               .text(&R::DESCRIPCION, "DESCRIPCION")
                               .key("MNDLLAVE", {"MONEDA"}, db::kUnique)
                               .build();
  return *decl;
}

// TableOf is initialised first, so decl() is ready for keyOf.
MND_Table::MND_Table() : TableOf(MND_decl()), MNDLLAVE(keyOf(decl(), "MNDLLAVE")) {}

MND_Table& MND() {
  thread_local MND_Table table;
  return table;
}

}  // namespace gxdata
