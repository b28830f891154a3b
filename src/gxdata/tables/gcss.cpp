/*
 * Declares the counter row and gives each thread a buffer over it.
 */
#include "gxdata/tables/gcss.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& GCSS_decl() {
  using R = GCSS_Record;
  // The key starts with the company, so two companies count apart under the same prefix, and a
  // search by prefix alone cannot use the key's order.
  static const auto decl = db::Decl<R>("GCSS", "GCSS")
                               .text(&R::COMPANIA, "COMPANIA")
                               .text(&R::PREFIJO, "PREFIJO")
                               .lng(&R::ULTIMO, "ULTIMO")
                               .shrt(&R::LONGITUD, "LONGITUD")
                               .key("GCSSLLAVE", {"COMPANIA", "PREFIJO"}, db::kUnique)
                               .build();
  return *decl;
}

GCSS_Table::GCSS_Table() : TableOf(GCSS_decl()), GCSSLLAVE(keyOf(decl(), "GCSSLLAVE")) {}

GCSS_Table& GCSS() {
  thread_local GCSS_Table table;
  return table;
}

}  // namespace gxdata
