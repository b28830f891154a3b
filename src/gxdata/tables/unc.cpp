#include "gxdata/tables/unc.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& UNC_decl() {
  using R = UNC_Record;
  static const auto decl =
      db::Decl<R>("UNC", "UNC")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::BODEGA, "BODEGA")
          .text(&R::UNIDAD, "UNIDAD")
          .text(&R::UNDCIAL, "UNDCIAL")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .real(&R::FACTOR, "FACTOR")
          .key("UNCLLAVE", {"COMPANIA", "BODEGA", "UNIDAD", "UNDCIAL"}, db::kUnique)
          .build();
  return *decl;
}

UNC_Table::UNC_Table() : TableOf(UNC_decl()), UNCLLAVE(keyOf(decl(), "UNCLLAVE")) {}

UNC_Table& UNC() {
  thread_local UNC_Table table;
  return table;
}

}  // namespace gxdata
