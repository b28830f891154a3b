/*
 * Declares the dimension definition row, found by its index alone, and gives each thread its own
 * buffer over that one declaration.
 */
#include "gxdata/tables/dtr.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& DTR_decl() {
  using R = DTR_Record;
  // Built by the first caller; later calls, from whichever thread, reuse it.
  static const auto decl = db::Decl<R>("DTR", "DTR")
                               .text(&R::INDICE, "INDICE")
                               .text(&R::NOMBRE, "NOMBRE")
                               .byte(&R::PORCIA, "PORCIA")
                               .key("DTRLLAVE", {"INDICE"}, db::kUnique)
                               .build();
  return *decl;
}

DTR_Table::DTR_Table() : TableOf(DTR_decl()), DTRLLAVE(keyOf(decl(), "DTRLLAVE")) {}

DTR_Table& DTR() {
  thread_local DTR_Table table;
  return table;
}

}  // namespace gxdata
