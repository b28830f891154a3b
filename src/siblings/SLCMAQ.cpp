// SLCMAQ: the machines of the user's company.
#include "gxdata/globals.h"
#include "gxdata/tables/maq.h"
#include "siblings/lookup.h"
#include "siblings/nudaro.h"

namespace nudaro {

// The company alone bounds the list: GLO:CIAUSR fills the first component of MAQLLAVE and still
// applies under the description tab, whose order runLookup turns into +FOLD(MAQ:DESCRIPCION).
void SLCMAQ() {
  auto& MAQ = gxdata::MAQ();
  siblings::runLookup({
      .title = "Máquinas",
      .table = &MAQ,
      .codeKey = &MAQ.MAQLLAVE,
      .codeField = "MAQ:MAQUINA",
      .columns = {rt::column("Máquina", "@s16", 16, "MAQ:MAQUINA"),
                  rt::column("Descripción", "@s60", 40, "MAQ:DESCRIPCION"),
                  rt::column("Grupo", "@s4", 6, "MAQ:UPG")},
      .range = {GLO::CIAUSR.str()},
      .byDescription = {.expression = "+MAQ:DESCRIPCION"},
  });
}

}  // namespace nudaro
