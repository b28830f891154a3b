// BRWVIA: routes.
#include "gxdata/tables/via.h"
#include "siblings/lookup.h"
#include "siblings/pavent.h"

namespace pavent {

// Sets no range, so every route in the table is offered; the description order is an expression
// because no key is given for it.
void BRWVIA() {
  auto& VIA = gxdata::VIA();
  siblings::runLookup({
      .title = "Vías",
      .table = &VIA,
      .codeKey = &VIA.VIALLAVE,
      .codeField = "VIA:VIA",
      .columns = {rt::column("Vía", "@s3", 5, "VIA:VIA"),
                  rt::column("Descripción", "@s60", 40, "VIA:DESCRIPCION")},
      .byDescription = {.expression = "+VIA:DESCRIPCION"},
  });
}

}  // namespace pavent
