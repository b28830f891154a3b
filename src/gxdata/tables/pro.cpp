#include "gxdata/tables/pro.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& PRO_decl() {
  using R = PRO_Record;
  static const auto decl =
      db::Decl<R>("PRO", "PRO")
          .lng(&R::CNSPRO, "CNSPRO")
          .text(&R::IDTERCERO, "IDTERCERO")
          .text(&R::RAZONSOCIAL, "RAZONSOCIAL")
          .text(&R::NIT, "NIT")
          .text(&R::DIRECCION, "DIRECCION")
          .text(&R::TELEFONOS, "TELEFONOS")
          .key("PROLLAVE", {"IDTERCERO"}, db::kUnique)
          .key("PROLLAVE1", {"RAZONSOCIAL"}, db::kDuplicates)
          // Whoever inserts a supplier gives it a number of its own (the table does not count).
          .key("PROLLAVE0", {"CNSPRO"}, db::kUnique)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("PROFOLD", {"~IDTERCERO", "IDTERCERO"})
          .foldedIndex("PROFOLD1", {"~RAZONSOCIAL", "IDTERCERO"})
          .build();
  return *decl;
}

PRO_Table::PRO_Table()
    : TableOf(PRO_decl()),
      PROLLAVE(keyOf(decl(), "PROLLAVE")),
      PROLLAVE1(keyOf(decl(), "PROLLAVE1")),
      PROLLAVE0(keyOf(decl(), "PROLLAVE0")) {}

PRO_Table& PRO() {
  thread_local PRO_Table table;
  return table;
}

}  // namespace gxdata
