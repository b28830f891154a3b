/*
 * Declares the transaction table once and serves each thread its own buffer for it.
 */
#include "gxdata/tables/tra.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& TRA_decl() {
  using R = TRA_Record;
  // COMPANIA leads the key, so the same TRANS code can exist in two companies with different
  // descriptions.
  static const auto decl = db::Decl<R>("TRA", "TRA")
                               .text(&R::COMPANIA, "COMPANIA")
                               .text(&R::TRANS, "TRANS")
                               .text(&R::DESCRIPCION, "DESCRIPCION")
                               .key("TRALLAVE", {"COMPANIA", "TRANS"}, db::kUnique)
                               .build();
  return *decl;
}

TRA_Table::TRA_Table() : TableOf(TRA_decl()), TRALLAVE(keyOf(decl(), "TRALLAVE")) {}

TRA_Table& TRA() {
  thread_local TRA_Table table;
  return table;
}

}  // namespace gxdata
