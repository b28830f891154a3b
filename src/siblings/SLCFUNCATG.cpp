// SLCFUNCATG: employees. A category in GLO:STRING ("COMPRADOR", "Comprador") offers only the
// employees of that category, whatever its case; a blank one offers every employee.
#include <string>

#include "gxdata/globals.h"
#include "gxdata/tables/fun.h"
#include "runtime/text.h"
#include "siblings/lookup.h"
#include "siblings/toblin.h"

namespace toblin {

void SLCFUNCATG() {
  auto& FUN = gxdata::FUN();
  const std::string category = rt::upper(rt::clip(GLO::STRING.view()));
  siblings::runLookup({
      .title = "Empleados",
      .table = &FUN,
      .codeKey = &FUN.FUNLLAVE,
      .codeField = "FUN:IDFUNCIONARIO",
      .columns = {rt::column("Código", "@s20", 14, "FUN:IDFUNCIONARIO"),
                  rt::column("Apellidos", "@s60", 30, "FUN:APELLIDOS"),
                  rt::column("Nombres", "@s60", 30, "FUN:NOMBRES"),
                  rt::column("Categoría", "@s20", 14, "FUN:CATEGORIA")},
      .filter = category.empty() ? "" : "UPPER(FUN:CATEGORIA) = LOC:CATEGORIA",
      .values = {{"LOC:CATEGORIA", category}},
      .byDescription = {.tab = "Por Apellidos", .expression = "+FUN:APELLIDOS,+FUN:NOMBRES"},
  });
}

}  // namespace toblin
