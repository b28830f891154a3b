// SLCPROCATG: suppliers.
#include "gxdata/tables/pro.h"
#include "siblings/lookup.h"
#include "siblings/toblin.h"

namespace toblin {

// Sets neither range nor filter, so suppliers of all kinds are listed and, unlike in SLCFUNCATG,
// GLO:STRING plays no part. The second tab carries its own title and sorts by RAZONSOCIAL, the
// field given with PROLLAVE1.
void SLCPROCATG() {
  auto& PRO = gxdata::PRO();
  siblings::runLookup({
      .title = "Proveedores",
      .table = &PRO,
      .codeKey = &PRO.PROLLAVE,
      .codeField = "PRO:IDTERCERO",
      .columns = {rt::column("Código", "@s20", 14, "PRO:IDTERCERO"),
                  rt::column("Razón Social", "@s60", 40, "PRO:RAZONSOCIAL"),
                  rt::column("Nit", "@s20", 14, "PRO:NIT"),
                  rt::column("Teléfonos", "@s35", 20, "PRO:TELEFONOS")},
      .byDescription = {.tab = "Por Razón Social",
                        .key = &PRO.PROLLAVE1,
                        .field = "PRO:RAZONSOCIAL"},
  });
}

}  // namespace toblin
