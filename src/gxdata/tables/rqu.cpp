/*
 * Declares the requisition header table and supplies each thread's buffer for it. The first RQU()
 * call on a thread constructs the buffer, which fetches the shared declaration, binds the three
 * keys by name and then declares the requisition relations. Later calls on that thread return the
 * same buffer with whatever record it holds.
 */
#include "gxdata/tables/rqu.h"

#include "db/decl.h"
#include "gxdata/relations.h"

namespace gxdata {

const db::TableDecl& RQU_decl() {
  using R = RQU_Record;
  static const auto decl =
      db::Decl<R>("RQU", "RQU")
          .text(&R::CNSRQU, "CNSRQU")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::BODEGA, "BODEGA")
          .text(&R::NRO_RQU, "NRO_RQU")
          .text(&R::TIPO_REQ, "TIPO_REQ")
          .text(&R::CARGOD, "CARGOD")
          .date(&R::F_SOLICITUD, "F_SOLICITUD")
          .date(&R::F_REQUERIDA, "F_REQUERIDA")
          .date(&R::F_COMPRAS, "F_COMPRAS")
          .text(&R::USUARIO, "USUARIO")
          .shrt(&R::NRO_COTIZ, "NRO_COTIZ")
          .text(&R::ESTADO, "ESTADO")
          .text(&R::OBSERVACIONES, "OBSERVACIONES")
          .key("RQULLAVE0", {"CNSRQU"}, db::kUnique)
          // Not unique: a new requisition has a blank number until its insert completes.
          .key("RQULLAVE", {"COMPANIA", "BODEGA", "NRO_RQU"}, db::kDuplicates)
          .key("RQULLAVE1", {"COMPANIA", "BODEGA", "ESTADO", "NRO_RQU"}, db::kDuplicates)
          .build();
  return *decl;
}

RQU_Table::RQU_Table()
    : TableOf(RQU_decl()),
      RQULLAVE0(keyOf(decl(), "RQULLAVE0")),
      RQULLAVE(keyOf(decl(), "RQULLAVE")),
      RQULLAVE1(keyOf(decl(), "RQULLAVE1")) {
  // The constructors of RQUI and RQUZ make this call too, so it happens whichever of the three
  // tables a thread uses first. It must therefore bear being repeated.
  declareRequisitionRelations();
}

RQU_Table& RQU() {
  thread_local RQU_Table table;
  return table;
}

}  // namespace gxdata
