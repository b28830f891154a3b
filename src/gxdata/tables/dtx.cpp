#include "gxdata/tables/dtx.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& DTX_decl() {
  using R = DTX_Record;
  static const auto decl =
      db::Decl<R>("DTX", "DTX")
          .text(&R::INDICE, "INDICE")
          .text(&R::CODIGO, "CODIGO")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .key("DTXLLAVE", {"INDICE", "CODIGO", "COMPANIA"}, db::kUnique)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("DTXFOLD", {"INDICE", "~CODIGO", "CODIGO", "COMPANIA"})
          .foldedIndex("DTXFOLD1", {"INDICE", "~DESCRIPCION", "CODIGO", "COMPANIA"})
          .build();
  return *decl;
}

DTX_Table::DTX_Table() : TableOf(DTX_decl()), DTXLLAVE(keyOf(decl(), "DTXLLAVE")) {}

DTX_Table& DTX() {
  thread_local DTX_Table table;
  return table;
}

}  // namespace gxdata
