/*
 * Declares the article table and hands out the calling thread's manager for it. The declaration
 * ties each field of the record to its column and names the keys; the manager's constructor then
 * looks those keys up by name, so a key renamed in one place must be renamed in the other.
 */
#include "gxdata/tables/art.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& ART_decl() {
  using R = ART_Record;
  // Static because every manager keeps only a reference to it. The order of the columns is also
  // their index, CNSART 0, COMPANIA 1, BODEGA 2, and the order in which an SQL statement's result
  // fills the buffer, so moving a column breaks selects written for the old order.
  static const auto decl =
      db::Decl<R>("ART", "ART")
          .lng(&R::CNSART, "CNSART")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::BODEGA, "BODEGA")
          .text(&R::ARTICULO, "ARTICULO")
          .text(&R::DESCRIPCION, "DESCRIPCION")
          .text(&R::PRESENTACION, "PRESENTACION")
          .text(&R::TIPO, "TIPO")
          .text(&R::UPG, "UPG")
          .text(&R::MARCA, "MARCA")
          .text(&R::UNIDAD, "UNIDAD")
          .real(&R::Q_MAXIMO, "Q_MAXIMO")
          .real(&R::Q_MINIMO, "Q_MINIMO")
          .real(&R::Q_REORDEN, "Q_REORDEN")
          .text(&R::TIPO_REORDEN, "TIPO_REORDEN")
          .real(&R::DIAS_ENTREGA, "DIAS_ENTREGA")
          .date(&R::F_ULTTRANS, "F_ULTTRANS")
          .text(&R::IDALTERNA, "IDALTERNA")
          .text(&R::DESCALTERNA, "DESCALTERNA")
          .text(&R::GRUPOART, "GRUPOART")
          .key("ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}, db::kUnique)
          // Whoever inserts an article gives it a number of its own (the table does not count).
          .key("ARTLLAVE0", {"CNSART"}, db::kUnique)
          .key("ARTLLAVE3", {"COMPANIA", "BODEGA", "IDALTERNA"}, db::kDuplicates)
          .key("ARTLLAVE4", {"COMPANIA", "BODEGA", "DESCALTERNA"}, db::kDuplicates)
          .key("ARTLLAVE5", {"COMPANIA", "BODEGA", "DESCRIPCION"}, db::kDuplicates)
          .key("ARTLLAVE8", {"COMPANIA", "BODEGA", "PRESENTACION"}, db::kDuplicates)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("ARTFOLD", {"COMPANIA", "BODEGA", "~ARTICULO", "ARTICULO"})
          .foldedIndex("ARTFOLD5", {"COMPANIA", "BODEGA", "~DESCRIPCION", "ARTICULO"})
          .build();
  return *decl;
}

// The base is built before the key members, so decl() already answers when they are looked up.
ART_Table::ART_Table()
    : TableOf(ART_decl()),
      ARTLLAVE(keyOf(decl(), "ARTLLAVE")),
      ARTLLAVE0(keyOf(decl(), "ARTLLAVE0")),
      ARTLLAVE3(keyOf(decl(), "ARTLLAVE3")),
      ARTLLAVE4(keyOf(decl(), "ARTLLAVE4")),
      ARTLLAVE5(keyOf(decl(), "ARTLLAVE5")),
      ARTLLAVE8(keyOf(decl(), "ARTLLAVE8")) {}

ART_Table& ART() {
  // Callers on one thread share this buffer and its position, so a nested procedure that reads an
  // article replaces the one its caller had.
  thread_local ART_Table table;
  return table;
}

}  // namespace gxdata
