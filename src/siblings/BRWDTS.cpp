// BRWDTS: the general values of the dimension in GLO:INDICE.
#include "gxdata/globals.h"
#include "gxdata/tables/dts.h"
#include "siblings/lookup.h"
#include "siblings/tobran.h"

namespace tobran {

// The dimension comes from a global and not from a parameter, so GLO::INDICE has to be set before
// the call; its text is the single value of the range.
void BRWDTS() {
  auto& DTS = gxdata::DTS();
  siblings::runLookup({
      .title = "Valores de Dimensión",
      .table = &DTS,
      .codeKey = &DTS.DTSLLAVE,
      .codeField = "DTS:CODIGO",
      .columns = {rt::column("Código", "@s20", 14, "DTS:CODIGO"),
                  rt::column("Descripción", "@s35", 35, "DTS:DESCRIPCION")},
      .range = {GLO::INDICE.str()},
      .byDescription = {.expression = "+DTS:DESCRIPCION"},
  });
}

}  // namespace tobran
