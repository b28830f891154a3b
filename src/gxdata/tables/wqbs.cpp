/*
 * Holds the shared declaration of WQBS and the per-thread buffer and key reference built from it.
 */
#include "gxdata/tables/wqbs.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& WQBS_decl() {
  using R = WQBS_Record;
  static const auto decl = db::Decl<R>("WQBS", "WQBS")
                               .text(&R::USUARIO, "USUARIO")
                               .lng(&R::LINEA, "LINEA")
                               .text(&R::TEXTO1, "TEXTO1")
                               .text(&R::TEXTO2, "TEXTO2")
                               .real(&R::VALOR, "VALOR")
                               .key("WQBSLLAVE", {"USUARIO", "LINEA"}, db::kUnique)
                               .build();
  return *decl;
}

WQBS_Table::WQBS_Table() : TableOf(WQBS_decl()), WQBSLLAVE(keyOf(decl(), "WQBSLLAVE")) {}

WQBS_Table& WQBS() {
  thread_local WQBS_Table table;
  return table;
}

}  // namespace gxdata
