#include "gxdata/tables/gra.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& GRA_decl() {
  using R = GRA_Record;
  static const auto decl =
      db::Decl<R>("GRA", "GRA")
          .text(&R::GRUPOART, "GRUPOART")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .key("GRALLAVE", {"GRUPOART"}, db::kUnique)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("GRAFOLD", {"~GRUPOART", "GRUPOART"})
          .foldedIndex("GRAFOLD1", {"~DESCRIPCION", "GRUPOART"})
          .build();
  return *decl;
}

GRA_Table::GRA_Table() : TableOf(GRA_decl()), GRALLAVE(keyOf(decl(), "GRALLAVE")) {}

GRA_Table& GRA() {
  thread_local GRA_Table table;
  return table;
}

}  // namespace gxdata
