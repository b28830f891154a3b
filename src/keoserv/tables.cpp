/*
 * Gathers the library's table declarations into one list, built on the first call; a new table
 * must be added here too.
 */
#include "keoserv/tables.h"

namespace keoserv {

const std::vector<const db::TableDecl*>& keoservTables() {
  static const std::vector<const db::TableDecl*> tables{&KUSR_decl(), &KGRP_decl(), &KUBI_decl(),
                                                        &KDER_decl(), &KTFL_decl(), &KCFG_decl(),
                                                        &KPRF_decl(), &KRES_decl()};
  return tables;
}

}  // namespace keoserv
