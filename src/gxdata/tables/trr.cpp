/*
 * Declares which dimensions go with a transaction, and keeps a buffer per thread for reading them.
 */
#include "gxdata/tables/trr.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& TRR_decl() {
  using R = TRR_Record;
  // BODEGA is third in the row but last in the key, so the warehouses of one dimension stand
  // together.
  static const auto decl =
      db::Decl<R>("TRR", "TRR")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::BODEGA, "BODEGA")
          .text(&R::TRANS, "TRANS")
          .text(&R::INDICE, "INDICE")
          .key("TRRLLAVE", {"COMPANIA", "TRANS", "INDICE", "BODEGA"}, db::kUnique)
          .build();
  return *decl;
}

TRR_Table::TRR_Table() : TableOf(TRR_decl()), TRRLLAVE(keyOf(decl(), "TRRLLAVE")) {}

TRR_Table& TRR() {
  thread_local TRR_Table table;
  return table;
}

}  // namespace gxdata
