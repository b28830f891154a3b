// SLCARTRLP: articles for a requisition item: those of the user's company and warehouse, which
// is where the item form reads the chosen code again, with their presentation.
#include "gxdata/globals.h"
#include "gxdata/tables/art.h"
#include "siblings/lookup.h"
#include "siblings/pavora.h"

namespace pavora {

void SLCARTRLP() {
  auto& ART = gxdata::ART();
  siblings::runLookup({
      .title = "Artículos",
      .table = &ART,
      .codeKey = &ART.ARTLLAVE,
      .codeField = "ART:ARTICULO",
      .columns = {rt::column("Artículo", "@s16", 16, "ART:ARTICULO"),
                  rt::column("Descripción", "@s60", 40, "ART:DESCRIPCION"),
                  rt::column("Presentación", "@s40", 20, "ART:PRESENTACION"),
                  rt::column("Unidad", "@s4", 6, "ART:UNIDAD"),
                  rt::column("Grupo", "@s4", 6, "ART:UPG")},
      .range = {GLO::CIAUSR.str(), GLO::BODEGA.str()},
      .byDescription = {.key = &ART.ARTLLAVE5, .field = "ART:DESCRIPCION"},
  });
}

}  // namespace pavora
