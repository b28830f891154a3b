// BRWGSA: the supply groups of the user's company and warehouse.
#include "gxdata/globals.h"
#include "gxdata/tables/gsa.h"
#include "siblings/lookup.h"
#include "siblings/toblin.h"

namespace toblin {

// The range values go by position, company first and then warehouse, so their order must not be
// swapped. Both are read from globals during the call and have to be set by then.
void BRWGSA() {
  auto& GSA = gxdata::GSA();
  siblings::runLookup({
      .title = "Grupos de Suministro",
      .table = &GSA,
      .codeKey = &GSA.GSALLAVE,
      .codeField = "GSA:UPG",
      .columns = {rt::column("Grupo", "@s4", 6, "GSA:UPG"),
                  rt::column("Descripción", "@s60", 40, "GSA:DESCRIPCION"),
                  rt::column("Comprador", "@s20", 20, "GSA:COMPRADOR")},
      .range = {GLO::CIAUSR.str(), GLO::BODEGA.str()},
      .byDescription = {.expression = "+GSA:DESCRIPCION"},
  });
}

}  // namespace toblin
