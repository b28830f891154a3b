/*
 * Maps the receipt item record to its columns and two keys in a declaration built once, and hands
 * out one buffer per thread with both keys already bound.
 */
#include "gxdata/tables/rmri.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& RMRI_decl() {
  using R = RMRI_Record;
  // RMRILLAVE admits one row per receipt and item number. RMRILLAVE1 admits repeats, so an order
  // item delivered in two parts can have a row in each of two receipts.
  static const auto decl = db::Decl<R>("RMRI", "RMRI")
                               .text(&R::CNSRMR, "CNSRMR")
                               .text(&R::ITEM_RMR, "ITEM_RMR")
                               .text(&R::CNSOCP, "CNSOCP")
                               .text(&R::ITEM_OC, "ITEM_OC")
                               .text(&R::ARTICULO, "ARTICULO")
                               .real(&R::Q_RECIBIDA, "Q_RECIBIDA")
                               .key("RMRILLAVE", {"CNSRMR", "ITEM_RMR"}, db::kUnique)
                               .key("RMRILLAVE1", {"CNSOCP", "ITEM_OC"}, db::kDuplicates)
                               .build();
  return *decl;
}

RMRI_Table::RMRI_Table()
    : TableOf(RMRI_decl()),
      RMRILLAVE(keyOf(decl(), "RMRILLAVE")),
      RMRILLAVE1(keyOf(decl(), "RMRILLAVE1")) {}

RMRI_Table& RMRI() {
  thread_local RMRI_Table table;
  return table;
}

}  // namespace gxdata
