/*
 * Reads the restrictions flag of one procedure by application and name. The answer is one
 * character: the stored flag, or a blank when the row is missing, an argument is too long or the
 * read fails.
 */
#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "keoserv/report.h"
#include "keoserv/tables/kprf.h"

namespace keoserv {

std::string LEERSPR(std::string application, std::string procedureName) {
  if (!fits(application, 12) || !fits(procedureName, 25)) return padded("", 1);
  auto& KPRF = keoserv::KPRF();
  KPRF.clear();
  KPRF.APLICACION = nameKey(application);
  KPRF.PROCESO = nameKey(procedureName);
  const db::Status st = KPRF.get(KPRF.KPRFLLAVE);
  if (st.ok()) return padded(KPRF.FLAG, 1);
  if (st.code() != db::Code::NotFound)
    reportFailure("No se pudo leer la marca de restricciones de " + procedureName, st);
  return padded("", 1);
}

}  // namespace keoserv
