/*
 * Describes the UNI table to the database layer once per process, on first use, and gives each
 * thread its own record buffer built on that shared declaration.
 */
#include "gxdata/tables/uni.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& UNI_decl() {
  using R = UNI_Record;
  static const auto decl = db::Decl<R>("UNI", "UNI")
                               .text(&R::COMPANIA, "COMPANIA")
                               .text(&R::BODEGA, "BODEGA")
                               .text(&R::UNIDAD, "UNIDAD")
                               .text(&R::NOMBRE, "NOMBRE")
                               .key("UNILLAVE", {"COMPANIA", "BODEGA", "UNIDAD"}, db::kUnique)
                               .build();
  return *decl;
}

// The base is constructed first, so decl() is ready when the key is looked up.
UNI_Table::UNI_Table() : TableOf(UNI_decl()), UNILLAVE(keyOf(decl(), "UNILLAVE")) {}

UNI_Table& UNI() {
  thread_local UNI_Table table;
  return table;
}

}  // namespace gxdata
