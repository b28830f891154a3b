/*
 * Reads one restriction row, keyed by application, procedure, control and group, and answers its
 * code padded to two characters. A missing row, an argument too long for its column and a failed
 * read answer blanks; only the failed read is reported.
 */
#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "keoserv/report.h"
#include "keoserv/tables/kres.h"

namespace keoserv {

std::string LEERSCC(std::string application, std::string procedureName, std::string useLabel,
                    std::string group) {
  if (!fits(application, 12) || !fits(procedureName, 25) || !fits(useLabel, 41) || !fits(group, 4))
    return padded("", 2);
  auto& KRES = keoserv::KRES();
  KRES.clear();
  KRES.APLICACION = nameKey(application);
  KRES.PROCESO = nameKey(procedureName);
  KRES.USO = nameKey(useLabel);
  KRES.GRUPO = rt::clip(group);
  const db::Status st = KRES.get(KRES.KRESLLAVE);
  if (st.ok()) return padded(KRES.CODIGO, 2);
  if (st.code() != db::Code::NotFound)
    reportFailure("No se pudo leer la restricción de " + useLabel, st);
  return padded("", 2);
}

}  // namespace keoserv
