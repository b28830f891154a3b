/*
 * Declares the employee row with two ordinary keys and two folded indexes, and gives each thread
 * its own buffer over the shared declaration.
 */
#include "gxdata/tables/fun.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& FUN_decl() {
  using R = FUN_Record;
  // IDFUNCIONARIO closes both folded indexes, so employees whose folded names are equal still have
  // a fixed order.
  static const auto decl =
      db::Decl<R>("FUN", "FUN")
          .text(&R::IDFUNCIONARIO, "IDFUNCIONARIO")
          .text(&R::APELLIDOS, "APELLIDOS")
          .text(&R::NOMBRES, "NOMBRES")
          .text(&R::CATEGORIA, "CATEGORIA")
          .text(&R::COMPANIA, "COMPANIA")
          .key("FUNLLAVE", {"IDFUNCIONARIO"}, db::kUnique)
          .key("FUNLLAVE1", {"CATEGORIA", "APELLIDOS"}, db::kDuplicates)
          // The lookups sort and locate by the folded texts of the code and the description.
          .foldedIndex("FUNFOLD", {"~IDFUNCIONARIO", "IDFUNCIONARIO"})
          .foldedIndex("FUNFOLD1", {"~APELLIDOS", "~NOMBRES", "IDFUNCIONARIO"})
          .build();
  return *decl;
}

// Only the two ordinary keys get a reference here; the folded indexes belong to the declaration
// alone.
FUN_Table::FUN_Table()
    : TableOf(FUN_decl()),
      FUNLLAVE(keyOf(decl(), "FUNLLAVE")),
      FUNLLAVE1(keyOf(decl(), "FUNLLAVE1")) {}

FUN_Table& FUN() {
  thread_local FUN_Table table;
  return table;
}

}  // namespace gxdata
