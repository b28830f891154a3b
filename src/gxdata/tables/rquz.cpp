/*
 * Describes the assignments of requisition items to suppliers in one shared declaration, and makes
 * a buffer per thread that binds its keys and declares the requisition relations.
 */
#include "gxdata/tables/rquz.h"

#include "db/decl.h"
#include "gxdata/relations.h"

namespace gxdata {

const db::TableDecl& RQUZ_decl() {
  using R = RQUZ_Record;
  // IDTERCERO closes the unique key, so one item can be assigned to several suppliers but only
  // once to each: suppliers A and B give two rows, and a second row for A is refused.
  static const auto decl =
      db::Decl<R>("RQUZ", "RQUZ")
          .text(&R::CNSRQU, "CNSRQU")
          .text(&R::ITEM_RQU, "ITEM_RQU")
          .text(&R::ARTICULO, "ARTICULO")
          .text(&R::COMPRADOR, "COMPRADOR")
          .text(&R::UPG, "UPG")
          .text(&R::VIA, "VIA")
          .text(&R::TIPO_REQ, "TIPO_REQ")
          .text(&R::IDTERCERO, "IDTERCERO")
          .text(&R::CNSCTZ, "CNSCTZ")
          .text(&R::ITEM_CTZ, "ITEM_CTZ")
          .text(&R::NRO_RQU, "NRO_RQU")
          .date(&R::F_ASIGNA, "F_ASIGNA")
          .real(&R::Q_ASIGNADA, "Q_ASIGNADA")
          .text(&R::OBSERVACIONES, "OBSERVACIONES")
          .key("RQUZLLAVE", {"CNSRQU", "ITEM_RQU", "ARTICULO", "IDTERCERO"}, db::kUnique)
          .key("RQUZLLAVE1", {"IDTERCERO"}, db::kDuplicates)
          .build();
  return *decl;
}

RQUZ_Table::RQUZ_Table()
    : TableOf(RQUZ_decl()),
      RQUZLLAVE(keyOf(decl(), "RQUZLLAVE")),
      RQUZLLAVE1(keyOf(decl(), "RQUZLLAVE1")) {
  declareRequisitionRelations();
}

RQUZ_Table& RQUZ() {
  thread_local RQUZ_Table table;
  return table;
}

}  // namespace gxdata
