/*
 * Keeps one declaration of VCO for the whole process and one record buffer per thread, whose key
 * reference is looked up in that declaration.
 */
#include "gxdata/tables/vco.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& VCO_decl() {
  using R = VCO_Record;
  static const auto decl = db::Decl<R>("VCO", "VCO")
                               .text(&R::IDVCO, "IDVCO")
                               .text(&R::COMPRADOR, "COMPRADOR")
                               .text(&R::VIA, "VIA")
                               .text(&R::TRANS_RQU, "TRANS_RQU")
                               .key("VCOLLAVE", {"IDVCO"}, db::kUnique)
                               .build();
  return *decl;
}

// The key name here has to match the one declared in VCO_decl.
VCO_Table::VCO_Table() : TableOf(VCO_decl()), VCOLLAVE(keyOf(decl(), "VCOLLAVE")) {}

VCO_Table& VCO() {
  thread_local VCO_Table table;
  return table;
}

}  // namespace gxdata
