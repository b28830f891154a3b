// BRWUNC: the commercial units of the base unit in GLO:UND, in the user's company and warehouse
// (the item form reads a unit by those three and the unit).
#include "gxdata/globals.h"
#include "gxdata/tables/unc.h"
#include "siblings/lookup.h"
#include "siblings/toblin.h"

namespace toblin {

void BRWUNC() {
  auto& UNC = gxdata::UNC();
  siblings::runLookup({
      .title = "Unidades Comerciales",
      .table = &UNC,
      .codeKey = &UNC.UNCLLAVE,
      .codeField = "UNC:UNDCIAL",
      .columns = {rt::column("Unidad", "@s4", 6, "UNC:UNDCIAL"),
                  rt::column("Descripción", "@s60", 40, "UNC:DESCRIPCION"),
                  rt::column("Factor", "@n-14.4", 14, "UNC:FACTOR", rt::Justify::Right),
                  rt::column("Base", "@s4", 6, "UNC:UNIDAD")},
      .range = {GLO::CIAUSR.str(), GLO::BODEGA.str(), GLO::UND.str()},
      .byDescription = {.expression = "+UNC:DESCRIPCION"},
  });
}

}  // namespace toblin
