/*
 * Declares the commercial units with their conversion factor, plus two folded indexes for lookups,
 * and gives each thread its own buffer.
 */
#include "gxdata/tables/unc.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& UNC_decl() {
  using R = UNC_Record;
  // Both folded indexes end in the plain UNDCIAL, which is unique within a company, warehouse and
  // UNIDAD. Two units with the same folded description thus still have a fixed order.
  static const auto decl =
      db::Decl<R>("UNC", "UNC")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::BODEGA, "BODEGA")
          .text(&R::UNIDAD, "UNIDAD")
          .text(&R::UNDCIAL, "UNDCIAL")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .real(&R::FACTOR, "FACTOR")
          .key("UNCLLAVE", {"COMPANIA", "BODEGA", "UNIDAD", "UNDCIAL"}, db::kUnique)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("UNCFOLD", {"COMPANIA", "BODEGA", "UNIDAD", "~UNDCIAL", "UNDCIAL"})
          .foldedIndex("UNCFOLD1", {"COMPANIA", "BODEGA", "UNIDAD", "~DESCRIPCION", "UNDCIAL"})
          .build();
  return *decl;
}

UNC_Table::UNC_Table() : TableOf(UNC_decl()), UNCLLAVE(keyOf(decl(), "UNCLLAVE")) {}

UNC_Table& UNC() {
  thread_local UNC_Table table;
  return table;
}

}  // namespace gxdata
