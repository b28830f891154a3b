/*
 * Declares the requisition item table and supplies each thread's buffer for it. The column list
 * ties every record field to its column name through a member pointer, and the shared declaration
 * is built from it once. Constructing a thread's buffer binds both keys and then declares the
 * relations that requisition tables share.
 */
#include "gxdata/tables/rqui.h"

#include "db/decl.h"
#include "gxdata/relations.h"

namespace gxdata {

const db::TableDecl& RQUI_decl() {
  using R = RQUI_Record;
  // ITEM_RQU is text, so the leading zeros decide its order in RQUILLAVE: "0002" comes before
  // "0010", while an unpadded "2" would come after "10".
  static const auto decl =
      db::Decl<R>("RQUI", "RQUI")
          .text(&R::CNSRQU, "CNSRQU")
          .text(&R::ITEM_RQU, "ITEM_RQU")
          .text(&R::ARTICULO, "ARTICULO")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .text(&R::UPG, "UPG")
          .text(&R::COMPRADOR, "COMPRADOR")
          .text(&R::VIA, "VIA")
          .real(&R::Q_SOLICITADA, "Q_SOLICITADA")
          .real(&R::Q_ORDENADA, "Q_ORDENADA")
          .real(&R::Q_BODEGA, "Q_BODEGA")
          .text(&R::UNDCIAL, "UNDCIAL")
          .text(&R::TRAMITE, "TRAMITE")
          .text(&R::OBSERVACIONES, "OBSERVACIONES")
          .text(&R::AREA, "AREA")
          .text(&R::DPTO, "DPTO")
          .text(&R::CCOSTO, "CCOSTO")
          .text(&R::PROYECTO, "PROYECTO")
          .text(&R::SECCION, "SECCION")
          .text(&R::SUCURSAL, "SUCURSAL")
          .text(&R::UBICACION, "UBICACION")
          .text(&R::GRUPO, "GRUPO")
          .text(&R::SUBGRUPO, "SUBGRUPO")
          .text(&R::PRODUCTO, "PRODUCTO")
          .text(&R::IDTERCERO, "IDTERCERO")
          .text(&R::LOTENROINTERNO, "LOTENROINTERNO")
          .real(&R::VALOR, "VALOR")
          // Unique: an item numbered like one that exists (after a deletion, the count of items
          // plus one can be taken) is refused as a duplicate key instead of being stored twice.
          .key("RQUILLAVE", {"CNSRQU", "ITEM_RQU"}, db::kUnique)
          .key("RQUILLAVE1", {"ARTICULO"}, db::kDuplicates)
          .build();
  return *decl;
}

RQUI_Table::RQUI_Table()
    : TableOf(RQUI_decl()),
      RQUILLAVE(keyOf(decl(), "RQUILLAVE")),
      RQUILLAVE1(keyOf(decl(), "RQUILLAVE1")) {
  // This runs while the buffer is still being constructed inside RQUI(), so the called function
  // must not call RQUI() on the same thread.
  declareRequisitionRelations();
}

RQUI_Table& RQUI() {
  thread_local RQUI_Table table;
  return table;
}

}  // namespace gxdata
