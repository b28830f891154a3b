/*
 * Declares the links between parent and child dimension values and gives each thread a buffer for
 * them.
 */
#include "gxdata/tables/dtup.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& DTUP_decl() {
  using R = DTUP_Record;
  // The key spans all five columns, so one parent value can be linked to many children, and only
  // an exact repeat of a link breaks uniqueness.
  static const auto decl =
      db::Decl<R>("DTUP", "DTUP")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::INDICEPAPA, "INDICEPAPA")
          .text(&R::CODIGOPAPA, "CODIGOPAPA")
          .text(&R::INDICEHIJO, "INDICEHIJO")
          .text(&R::CODIGOHIJO, "CODIGOHIJO")
          .key("DTUPLLAVE", {"COMPANIA", "INDICEPAPA", "CODIGOPAPA", "INDICEHIJO", "CODIGOHIJO"},
               db::kUnique)
          .build();
  return *decl;
}

DTUP_Table::DTUP_Table() : TableOf(DTUP_decl()), DTUPLLAVE(keyOf(decl(), "DTUPLLAVE")) {}

DTUP_Table& DTUP() {
  thread_local DTUP_Table table;
  return table;
}

}  // namespace gxdata
