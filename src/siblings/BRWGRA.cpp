// BRWGRA: article groups.
#include "gxdata/tables/gra.h"
#include "siblings/lookup.h"
#include "siblings/tobran.h"

namespace tobran {

// Gives no range and no filter and reads no global, so nothing needs to be set before the call and
// the list is not narrowed here.
void BRWGRA() {
  auto& GRA = gxdata::GRA();
  siblings::runLookup({
      .title = "Grupos de Artículos",
      .table = &GRA,
      .codeKey = &GRA.GRALLAVE,
      .codeField = "GRA:GRUPOART",
      .columns = {rt::column("Grupo", "@s20", 14, "GRA:GRUPOART"),
                  rt::column("Descripción", "@s60", 40, "GRA:DESCRIPCION")},
      .byDescription = {.expression = "+GRA:DESCRIPCION"},
  });
}

}  // namespace tobran
