/*
 * Sets up the shared declaration of the dimension settings and one buffer per thread to read them
 * through.
 */
#include "gxdata/tables/trc.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& TRC_decl() {
  using R = TRC_Record;
  // One row per company and dimension: JERARQUIA is outside the key, so a dimension cannot hold
  // two settings in one company.
  static const auto decl = db::Decl<R>("TRC", "TRC")
                               .text(&R::COMPANIA, "COMPANIA")
                               .text(&R::INDICE, "INDICE")
                               .text(&R::JERARQUIA, "JERARQUIA")
                               .key("TRCLLAVE", {"COMPANIA", "INDICE"}, db::kUnique)
                               .build();
  return *decl;
}

TRC_Table::TRC_Table() : TableOf(TRC_decl()), TRCLLAVE(keyOf(decl(), "TRCLLAVE")) {}

TRC_Table& TRC() {
  thread_local TRC_Table table;
  return table;
}

}  // namespace gxdata
