/*
 * Declares the purchase-order item row, reachable from its order, from its quotation item or from
 * its article, and binds a buffer per thread to it.
 */
#include "gxdata/tables/ocpi.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& OCPI_decl() {
  using R = OCPI_Record;
  // The row holds no company or warehouse, so a read by ARTICULO meets the lines of all of them,
  // and the order header found through CNSOCP tells them apart.
  static const auto decl = db::Decl<R>("OCPI", "OCPI")
                               .text(&R::CNSOCP, "CNSOCP")
                               .text(&R::ITEM_OC, "ITEM_OC")
                               .text(&R::ARTICULO, "ARTICULO")
                               .real(&R::Q_ORDENADA, "Q_ORDENADA")
                               .real(&R::Q_RECIBIDA, "Q_RECIBIDA")
                               .text(&R::CNSCTZ, "CNSCTZ")
                               .text(&R::ITEM_CTZ, "ITEM_CTZ")
                               .key("OCPILLAVE", {"CNSOCP", "ITEM_OC"}, db::kUnique)
                               .key("OCPILLAVE1", {"CNSCTZ", "ITEM_CTZ"}, db::kDuplicates)
                               // The quantity on order of an article reads its lines by it.
                               .key("OCPILLAVE2", {"ARTICULO"}, db::kDuplicates)
                               .build();
  return *decl;
}

// OCPILLAVE2 has no member here, so code that wants it has to find it through the declaration.
OCPI_Table::OCPI_Table()
    : TableOf(OCPI_decl()),
      OCPILLAVE(keyOf(decl(), "OCPILLAVE")),
      OCPILLAVE1(keyOf(decl(), "OCPILLAVE1")) {}

OCPI_Table& OCPI() {
  thread_local OCPI_Table table;
  return table;
}

}  // namespace gxdata
