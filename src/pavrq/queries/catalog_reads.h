// What the catalog queries share: the small reads every query repeats, and the article list
// of the two article queries (by code or by description, each tab with its entry field).
#pragma once

#include <string_view>

#include "db/table.h"
#include "gxdata/globals.h"
#include "pavrq/core/procedure.h"

namespace pavrq::queries::catalog {

// Today's period as the stock check takes it: year of four digits, month of two.
struct Period {
  char year[8];
  char month[4];
};
Period currentPeriod();
// Stock on hand of an article of a warehouse this month, over every dimension.
double stockOnHand(std::string_view warehouse, std::string_view article);

// Reads a row by key with the key fields already in the buffer; clears the buffer when the
// row is not there, so that its columns show blank.
void readOrClear(db::Table& table, const db::Key& key);

// The articles by code ("?Tab:1", "?ART:ARTICULO") and by description ("?Tab:2",
// "?ART:DESCRIPCION"), each positioned by what is typed into its tab's field.
core::Rows<core::OrderDecl> articleOrders();

// The article list's tabs and fields, first in the window: "Por Articulo" with `articlePrompt`
// and "Por Descripcion" with "Descripcion :". `Vars` holds the ART buffer as `ART`.
template <class Vars>
core::Rows<core::ControlDecl<Vars>> articleSearchControls(const char* articlePrompt) {
  using Kind = core::SpecKind;
  return {
      {Kind::Sheet, "?CurrentTab"},
      {Kind::Tab, "?Tab:1", "Por Articulo", "", "", "?CurrentTab"},
      {Kind::Entry, "?ART:ARTICULO", articlePrompt, "@s16", "Código del Articulo", "?Tab:1",
       [](Vars& v) { return rt::Binding::of(v.ART.ARTICULO); }, core::kRestricted},
      {Kind::Tab, "?Tab:2", "Por Descripcion", "", "", "?CurrentTab"},
      {Kind::Entry, "?ART:DESCRIPCION", "Descripcion :", "@s60", "Descripción del Articulo",
       "?Tab:2", [](Vars& v) { return rt::Binding::of(v.ART.DESCRIPCION); }, core::kRestricted},
  };
}

// The articles of the user's company and warehouse (the first two components of each order).
template <class Vars>
void primeUsersArticles(Vars& v) {
  v.ART.COMPANIA = GLO::CIAUSR;
  v.ART.BODEGA = GLO::BODEGA;
}

}  // namespace pavrq::queries::catalog
