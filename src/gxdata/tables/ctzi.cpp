/*
 * Declares the quotation item row once for the process and binds a buffer per thread to it, with
 * one key that walks a quotation's items and another that leads back from a requisition item.
 */
#include "gxdata/tables/ctzi.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& CTZI_decl() {
  using R = CTZI_Record;
  // ITEM_CTZ is text, so CTZILLAVE follows the item numbers only because of their leading zeros:
  // "0002" sorts before "0010", while "2" would sort after "10".
  static const auto decl = db::Decl<R>("CTZI", "CTZI")
                               .text(&R::CNSCTZ, "CNSCTZ")
                               .text(&R::ITEM_CTZ, "ITEM_CTZ")
                               .text(&R::ARTICULO, "ARTICULO")
                               .text(&R::DESCRIPCION, "DESCRIPCION")
                               .text(&R::UNDCIAL, "UNDCIAL")
                               .real(&R::Q_SOLICITADA, "Q_SOLICITADA")
                               .text(&R::ESTADO, "ESTADO")
                               .text(&R::CNSRQU, "CNSRQU")
                               .text(&R::ITEM_RQU, "ITEM_RQU")
                               .real(&R::VALOR, "VALOR")
                               .key("CTZILLAVE", {"CNSCTZ", "ITEM_CTZ"}, db::kUnique)
                               .key("CTZILLAVE1", {"CNSRQU", "ITEM_RQU"}, db::kDuplicates)
                               .build();
  return *decl;
}

CTZI_Table::CTZI_Table()
    : TableOf(CTZI_decl()),
      CTZILLAVE(keyOf(decl(), "CTZILLAVE")),
      CTZILLAVE1(keyOf(decl(), "CTZILLAVE1")) {}

CTZI_Table& CTZI() {
  thread_local CTZI_Table table;
  return table;
}

}  // namespace gxdata
