/*
 * Declares the inventory balance table once for the process and gives each thread a buffer with
 * both of its keys bound.
 */
#include "gxdata/tables/sai.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& SAI_decl() {
  using R = SAI_Record;
  // SAILLAVE covers all the columns except the three figures, so an article can have several
  // balances in one warehouse and period as long as some dimension differs; blank dimensions take
  // part in the comparison too. SAILLAVE1 leaves out COMPANIA and the dimensions. A reader using
  // it gets all those balances together, and must compare the company itself if two companies can
  // share a warehouse code.
  static const auto decl =
      db::Decl<R>("SAI", "SAI")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::BODEGA, "BODEGA")
          .text(&R::ARTICULO, "ARTICULO")
          .text(&R::ANO, "ANO")
          .text(&R::MES, "MES")
          .text(&R::UBICACION, "UBICACION")
          .text(&R::IDTERCERO, "IDTERCERO")
          .text(&R::CCOSTO, "CCOSTO")
          .text(&R::AREA, "AREA")
          .text(&R::DPTO, "DPTO")
          .text(&R::GRUPO, "GRUPO")
          .text(&R::SUBGRUPO, "SUBGRUPO")
          .text(&R::SECCION, "SECCION")
          .text(&R::SUCURSAL, "SUCURSAL")
          .text(&R::PROYECTO, "PROYECTO")
          .text(&R::LOTENROINTERNO, "LOTENROINTERNO")
          .text(&R::PRODUCTO, "PRODUCTO")
          .real(&R::Q_INICIAL, "Q_INICIAL")
          .real(&R::EXIST, "EXIST")
          .real(&R::COSTO, "COSTO")
          .key("SAILLAVE",
               {"COMPANIA", "BODEGA", "ARTICULO", "ANO", "MES", "UBICACION", "IDTERCERO", "CCOSTO",
                "AREA", "DPTO", "GRUPO", "SUBGRUPO", "SECCION", "SUCURSAL", "PROYECTO",
                "LOTENROINTERNO", "PRODUCTO"},
               db::kUnique)
          .key("SAILLAVE1", {"BODEGA", "ARTICULO", "ANO", "MES"}, db::kDuplicates)
          .build();
  return *decl;
}

SAI_Table::SAI_Table()
    : TableOf(SAI_decl()),
      SAILLAVE(keyOf(decl(), "SAILLAVE")),
      SAILLAVE1(keyOf(decl(), "SAILLAVE1")) {}

SAI_Table& SAI() {
  thread_local SAI_Table table;
  return table;
}

}  // namespace gxdata
