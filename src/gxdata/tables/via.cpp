#include "gxdata/tables/via.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& VIA_decl() {
  using R = VIA_Record;
  static const auto decl =
      db::Decl<R>("VIA", "VIA")
          .text(&R::VIA, "VIA")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .key("VIALLAVE", {"VIA"}, db::kUnique)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("VIAFOLD", {"~VIA", "VIA"})
          .foldedIndex("VIAFOLD1", {"~DESCRIPCION", "VIA"})
          .build();
  return *decl;
}

VIA_Table::VIA_Table() : TableOf(VIA_decl()), VIALLAVE(keyOf(decl(), "VIALLAVE")) {}

VIA_Table& VIA() {
  thread_local VIA_Table table;
  return table;
}

}  // namespace gxdata
