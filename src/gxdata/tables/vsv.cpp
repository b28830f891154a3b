/*
 * Declares the columns and key of VSV once for all threads, while the buffer that rows pass
 * through is separate in each thread.
 */
#include "gxdata/tables/vsv.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& VSV_decl() {
  using R = VSV_Record;
  static const auto decl = db::Decl<R>("VSV", "VSV")
                               .text(&R::IDVARIABLE, "IDVARIABLE")
                               .text(&R::VALOR, "VALOR")
                               .text(&R::DESCRIPCION, "DESCRIPCION")
                               .text(&R::TIPO, "TIPO")
                               .key("VSVLLAVE", {"IDVARIABLE"}, db::kUnique)
                               .build();
  return *decl;
}

VSV_Table::VSV_Table() : TableOf(VSV_decl()), VSVLLAVE(keyOf(decl(), "VSVLLAVE")) {}

VSV_Table& VSV() {
  // Lives until its thread ends, so a reference to it must not outlast that thread.
  thread_local VSV_Table table;
  return table;
}

}  // namespace gxdata
