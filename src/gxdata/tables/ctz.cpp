/*
 * Ties the quotation header fields to their columns and keys in one declaration shared by all
 * threads, from which CTZ() gives each thread a separate record buffer.
 */
#include "gxdata/tables/ctz.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& CTZ_decl() {
  using R = CTZ_Record;
  // CTZLLAVE admits duplicates, so a company, warehouse and number may find more than one header;
  // only CNSCTZ pins down a single one.
  static const auto decl = db::Decl<R>("CTZ", "CTZ")
                               .text(&R::CNSCTZ, "CNSCTZ")
                               .text(&R::COMPANIA, "COMPANIA")
                               .text(&R::BODEGA, "BODEGA")
                               .text(&R::NRO_CTZ, "NRO_CTZ")
                               .text(&R::IDTERCERO, "IDTERCERO")
                               .text(&R::VIA, "VIA")
                               .text(&R::COMPRADOR, "COMPRADOR")
                               .date(&R::F_COTIZACION, "F_COTIZACION")
                               .date(&R::F_VENCE, "F_VENCE")
                               .text(&R::ESTADO, "ESTADO")
                               .text(&R::TIPO_REQ, "TIPO_REQ")
                               .text(&R::OBSERVACIONES, "OBSERVACIONES")
                               .key("CTZLLAVE0", {"CNSCTZ"}, db::kUnique)
                               .key("CTZLLAVE", {"COMPANIA", "BODEGA", "NRO_CTZ"}, db::kDuplicates)
                               .build();
  return *decl;
}

// The base is initialised before the key references, so decl() already answers when keyOf looks up
// the names, which must match those given in CTZ_decl.
CTZ_Table::CTZ_Table()
    : TableOf(CTZ_decl()),
      CTZLLAVE0(keyOf(decl(), "CTZLLAVE0")),
      CTZLLAVE(keyOf(decl(), "CTZLLAVE")) {}

CTZ_Table& CTZ() {
  thread_local CTZ_Table table;
  return table;
}

}  // namespace gxdata
