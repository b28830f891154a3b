/*
 * Reads the setting of one field for one group with a single keyed read. The answer is 25
 * characters on each path, so a caller can index the flags at 21 to 25 without testing the length.
 */
#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "keoserv/report.h"
#include "keoserv/tables/kcfg.h"

namespace keoserv {

std::string LEERSFC(std::string tablePrefix, std::string useLabel, std::string group) {
  if (!fits(tablePrefix, 41) || !fits(useLabel, 41) || !fits(group, 4)) return padded("", 25);
  auto& KCFG = keoserv::KCFG();
  KCFG.clear();
  KCFG.PREFIJO = nameKey(tablePrefix);
  KCFG.USO = nameKey(useLabel);
  KCFG.GRUPO = rt::clip(group);
  const db::Status st = KCFG.get(KCFG.KCFGLLAVE);
  if (st.ok()) return padded(KCFG.SETTING, 25);
  if (st.code() != db::Code::NotFound)
    reportFailure("No se pudo leer la configuración de " + useLabel, st);
  return padded("", 25);
}

}  // namespace keoserv
