/*
 * Ties the record of generation figures to its columns in one process-wide declaration and gives
 * each thread a buffer on top of it, with the single key bound at construction.
 */
#include "gxdata/tables/rqug.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& RQUG_decl() {
  using R = RQUG_Record;
  // The key columns are the same pair, with the same widths, as in the unique key RQUILLAVE of
  // RQUI, so a row here matches at most one requisition item. The stock period is held as two
  // texts, ANO and MES, and not as a date.
  static const auto decl = db::Decl<R>("RQUG", "RQUG")
                               .text(&R::CNSRQU, "CNSRQU")
                               .text(&R::ITEM_RQU, "ITEM_RQU")
                               .text(&R::ARTICULO, "ARTICULO")
                               .text(&R::ANO, "ANO")
                               .text(&R::MES, "MES")
                               .real(&R::EXIST, "EXIST")
                               .real(&R::Q_ORDENADA, "Q_ORDENADA")
                               .real(&R::Q_REQUISICION, "Q_REQUISICION")
                               .real(&R::Q_DISPONIBLE, "Q_DISPONIBLE")
                               .text(&R::TIPO_REORDEN, "TIPO_REORDEN")
                               .real(&R::UMBRAL, "UMBRAL")
                               .real(&R::Q_MAXIMO, "Q_MAXIMO")
                               .real(&R::Q_SOLICITADA, "Q_SOLICITADA")
                               .key("RQUGLLAVE", {"CNSRQU", "ITEM_RQU"}, db::kUnique)
                               .build();
  return *decl;
}

RQUG_Table::RQUG_Table() : TableOf(RQUG_decl()), RQUGLLAVE(keyOf(decl(), "RQUGLLAVE")) {}

RQUG_Table& RQUG() {
  thread_local RQUG_Table table;
  return table;
}

}  // namespace gxdata
