// SLCART: the articles of the user's company and warehouse.
#include "gxdata/globals.h"
#include "gxdata/tables/art.h"
#include "siblings/lookup.h"
#include "siblings/toblin.h"

namespace toblin {

// The range fills the first two components of ARTLLAVE from GLO:CIAUSR and GLO:BODEGA, so both
// must hold their values before the call. The description order names ARTLLAVE5, from whose field
// runLookup builds +FOLD(ART:DESCRIPCION); the range still applies in that order.
void SLCART() {
  auto& ART = gxdata::ART();
  siblings::runLookup({
      .title = "Artículos",
      .table = &ART,
      .codeKey = &ART.ARTLLAVE,
      .codeField = "ART:ARTICULO",
      .columns = {rt::column("Artículo", "@s16", 16, "ART:ARTICULO"),
                  rt::column("Descripción", "@s60", 40, "ART:DESCRIPCION"),
                  rt::column("Unidad", "@s4", 6, "ART:UNIDAD"),
                  rt::column("Grupo", "@s4", 6, "ART:UPG"),
                  rt::column("Marca", "@s15", 15, "ART:MARCA")},
      .range = {GLO::CIAUSR.str(), GLO::BODEGA.str()},
      .byDescription = {.key = &ART.ARTLLAVE5, .field = "ART:DESCRIPCION"},
  });
}

}  // namespace toblin
