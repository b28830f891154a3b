/*
 * Declares the list of number prefixes, with PREFIJO as its only key, and binds one buffer per
 * thread to it.
 */
#include "gxdata/tables/gcsp.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& GCSP_decl() {
  using R = GCSP_Record;
  static const auto decl = db::Decl<R>("GCSP", "GCSP")
                               .text(&R::PREFIJO, "PREFIJO")
                               .text(&R::DESCRIPCION, "DESCRIPCION")
                               .key("GCSPLLAVE", {"PREFIJO"}, db::kUnique)
                               .build();
  return *decl;
}

GCSP_Table::GCSP_Table() : TableOf(GCSP_decl()), GCSPLLAVE(keyOf(decl(), "GCSPLLAVE")) {}

GCSP_Table& GCSP() {
  // Lives until its thread ends, so a reference to it must not be kept longer.
  thread_local GCSP_Table table;
  return table;
}

}  // namespace gxdata
