// BRWDTX: the values of the dimension in GLO:INDICE that belong to the user's company. The
// company is the key's last component, so it is a filter rather than part of the range.
#include "gxdata/globals.h"
#include "gxdata/tables/dtx.h"
#include "siblings/lookup.h"
#include "siblings/tobran.h"

namespace tobran {

void BRWDTX() {
  auto& DTX = gxdata::DTX();
  siblings::runLookup({
      .title = "Valores de Dimensión",
      .table = &DTX,
      .codeKey = &DTX.DTXLLAVE,
      .codeField = "DTX:CODIGO",
      .columns = {rt::column("Código", "@s20", 14, "DTX:CODIGO"),
                  rt::column("Descripción", "@s35", 35, "DTX:DESCRIPCION")},
      .range = {GLO::INDICE.str()},
      .filter = "DTX:COMPANIA = LOC:COMPANIA",
      .values = {{"LOC:COMPANIA", GLO::CIAUSR.str()}},
      .byDescription = {.expression = "+DTX:DESCRIPCION"},
  });
}

}  // namespace tobran
