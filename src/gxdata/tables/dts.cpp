#include "gxdata/tables/dts.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& DTS_decl() {
  using R = DTS_Record;
  static const auto decl =
      db::Decl<R>("DTS", "DTS")
          .text(&R::INDICE, "INDICE")
          .text(&R::CODIGO, "CODIGO")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .key("DTSLLAVE", {"INDICE", "CODIGO"}, db::kUnique)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("DTSFOLD", {"INDICE", "~CODIGO", "CODIGO"})
          .foldedIndex("DTSFOLD1", {"INDICE", "~DESCRIPCION", "CODIGO"})
          .build();
  return *decl;
}

DTS_Table::DTS_Table() : TableOf(DTS_decl()), DTSLLAVE(keyOf(decl(), "DTSLLAVE")) {}

DTS_Table& DTS() {
  thread_local DTS_Table table;
  return table;
}

}  // namespace gxdata
