#include "gxdata/tables/gsa.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& GSA_decl() {
  using R = GSA_Record;
  static const auto decl =
      db::Decl<R>("GSA", "GSA")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::BODEGA, "BODEGA")
          .text(&R::UPG, "UPG")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .text(&R::COMPRADOR, "COMPRADOR")
          .key("GSALLAVE", {"COMPANIA", "BODEGA", "UPG"}, db::kUnique)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("GSAFOLD", {"COMPANIA", "BODEGA", "~UPG", "UPG"})
          .foldedIndex("GSAFOLD1", {"COMPANIA", "BODEGA", "~DESCRIPCION", "UPG"})
          .build();
  return *decl;
}

GSA_Table::GSA_Table() : TableOf(GSA_decl()), GSALLAVE(keyOf(decl(), "GSALLAVE")) {}

GSA_Table& GSA() {
  thread_local GSA_Table table;
  return table;
}

}  // namespace gxdata
