/*
 * Declares WDUM once per process and hands each thread a private buffer, so a result row held by
 * one thread is not overwritten by another.
 */
#include "gxdata/tables/wdum.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& WDUM_decl() {
  using R = WDUM_Record;
  // The columns follow the order of the record's fields; LINEA comes last in the row although it
  // alone forms the key.
  static const auto decl = db::Decl<R>("WDUM", "WDUM")
                               .text(&R::CAMPO1, "CAMPO1")
                               .text(&R::CAMPO2, "CAMPO2")
                               .text(&R::CAMPO3, "CAMPO3")
                               .text(&R::CAMPO4, "CAMPO4")
                               .real(&R::VALOR1, "VALOR1")
                               .real(&R::VALOR2, "VALOR2")
                               .lng(&R::LINEA, "LINEA")
                               .key("WDUMLLAVE", {"LINEA"}, db::kUnique)
                               .build();
  return *decl;
}

WDUM_Table::WDUM_Table() : TableOf(WDUM_decl()), WDUMLLAVE(keyOf(decl(), "WDUMLLAVE")) {}

WDUM_Table& WDUM() {
  thread_local WDUM_Table table;
  return table;
}

}  // namespace gxdata
