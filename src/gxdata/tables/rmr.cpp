/*
 * Describes the receipt header table in one declaration shared by all threads, and keeps one
 * record buffer per thread that is tied to it on first use.
 */
#include "gxdata/tables/rmr.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& RMR_decl() {
  using R = RMR_Record;
  static const auto decl = db::Decl<R>("RMR", "RMR")
                               .text(&R::CNSRMR, "CNSRMR")
                               .text(&R::COMPANIA, "COMPANIA")
                               .text(&R::BODEGA, "BODEGA")
                               .text(&R::RMR, "RMR")
                               .date(&R::F_RECIBO, "F_RECIBO")
                               .key("RMRLLAVE0", {"CNSRMR"}, db::kUnique)
                               .build();
  return *decl;
}

RMR_Table::RMR_Table() : TableOf(RMR_decl()), RMRLLAVE0(keyOf(decl(), "RMRLLAVE0")) {}

// The reference must not outlive the calling thread, because the buffer is destroyed when that
// thread ends.
RMR_Table& RMR() {
  thread_local RMR_Table table;
  return table;
}

}  // namespace gxdata
