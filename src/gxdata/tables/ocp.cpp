/*
 * Declares the purchase-order header row and its two keys once for all threads, while OCP() keeps
 * a separate buffer for each of them.
 */
#include "gxdata/tables/ocp.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& OCP_decl() {
  using R = OCP_Record;
  // OCPLLAVE0 finds one order at most; OCPLLAVE can match several with the same company, warehouse
  // and number, so a reader by number must expect more than one.
  static const auto decl = db::Decl<R>("OCP", "OCP")
                               .text(&R::CNSOCP, "CNSOCP")
                               .text(&R::COMPANIA, "COMPANIA")
                               .text(&R::BODEGA, "BODEGA")
                               .text(&R::NRO_OC, "NRO_OC")
                               .text(&R::IDTERCERO, "IDTERCERO")
                               .date(&R::F_ORDEN, "F_ORDEN")
                               .text(&R::ESTADO, "ESTADO")
                               .key("OCPLLAVE0", {"CNSOCP"}, db::kUnique)
                               .key("OCPLLAVE", {"COMPANIA", "BODEGA", "NRO_OC"}, db::kDuplicates)
                               .build();
  return *decl;
}

OCP_Table::OCP_Table()
    : TableOf(OCP_decl()),
      OCPLLAVE0(keyOf(decl(), "OCPLLAVE0")),
      OCPLLAVE(keyOf(decl(), "OCPLLAVE")) {}

OCP_Table& OCP() {
  thread_local OCP_Table table;
  return table;
}

}  // namespace gxdata
