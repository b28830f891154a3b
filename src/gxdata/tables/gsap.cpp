/*
 * Declares which suppliers serve a supply group, keyed for one exact pairing, for a group's
 * suppliers by rank and for the groups of one supplier, with a buffer per thread.
 */
#include "gxdata/tables/gsap.h"

#include "db/decl.h"

namespace gxdata {

const db::TableDecl& GSAP_decl() {
  using R = GSAP_Record;
  // GSAPLLAVE2 allows duplicates, so suppliers of a group may share an INDICE; the key's columns
  // say nothing about the order within such a tie.
  static const auto decl =
      db::Decl<R>("GSAP", "GSAP")
          .text(&R::COMPANIA, "COMPANIA")
          .text(&R::BODEGA, "BODEGA")
          .text(&R::UPG, "UPG")
          .text(&R::IDTERCERO, "IDTERCERO")
          .real(&R::INDICE, "INDICE")
          .key("GSAPLLAVE", {"COMPANIA", "BODEGA", "UPG", "IDTERCERO"}, db::kUnique)
          // The best-ranked supplier has the lowest index and comes first.
          .key("GSAPLLAVE2", {"COMPANIA", "BODEGA", "UPG", "INDICE"}, db::kDuplicates)
          .key("GSAPLLAVE3", {"IDTERCERO", "COMPANIA", "BODEGA", "UPG"}, db::kDuplicates)
          .build();
  return *decl;
}

GSAP_Table::GSAP_Table()
    : TableOf(GSAP_decl()),
      GSAPLLAVE(keyOf(decl(), "GSAPLLAVE")),
      GSAPLLAVE2(keyOf(decl(), "GSAPLLAVE2")),
      GSAPLLAVE3(keyOf(decl(), "GSAPLLAVE3")) {}

GSAP_Table& GSAP() {
  thread_local GSAP_Table table;
  return table;
}

}  // namespace gxdata
