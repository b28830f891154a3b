#include "gxdata/tables/maq.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& MAQ_decl() {
  using R = MAQ_Record;
  static const auto decl =
      db::Decl<R>("MAQ", "MAQ")
          .text(&R::MAQUINA, "MAQUINA")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .text(&R::UPG, "UPG")
          .text(&R::COMPANIA, "COMPANIA")
          .key("MAQLLAVE", {"COMPANIA", "MAQUINA"}, db::kUnique)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("MAQFOLD", {"COMPANIA", "~MAQUINA", "MAQUINA"})
          .foldedIndex("MAQFOLD1", {"COMPANIA", "~DESCRIPCION", "MAQUINA"})
          .build();
  return *decl;
}

MAQ_Table::MAQ_Table() : TableOf(MAQ_decl()), MAQLLAVE(keyOf(decl(), "MAQLLAVE")) {}

MAQ_Table& MAQ() {
  thread_local MAQ_Table table;
  return table;
}

}  // namespace gxdata
