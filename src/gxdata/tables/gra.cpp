#include "gxdata/tables/gra.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& GRA_decl() {
  using R = GRA_Record;
  static const auto decl = db::Decl<R>("GRA", "GRA")
                               .text(&R::GRUPOART, "GRUPOART")
                               .text(&R::DESCRIPCION, "DESCRIPCION")
                               .key("GRALLAVE", {"GRUPOART"}, db::kUnique)
                               .build();
  return *decl;
}

GRA_Table::GRA_Table() : TableOf(GRA_decl()), GRALLAVE(keyOf(decl(), "GRALLAVE")) {}

GRA_Table& GRA() {
  thread_local GRA_Table table;
  return table;
}

}  // namespace gxdata
