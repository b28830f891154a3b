/*
 * Reads the flags row of a table prefix. A prefix without a row, one that is too long and a failed
 * read answer 25 blanks; only the failed read is reported.
 */
#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "keoserv/report.h"
#include "keoserv/tables/ktfl.h"

namespace keoserv {

std::string LEERSFL(std::string tablePrefix, uint8_t /*reserved*/) {
  if (!fits(tablePrefix, 41)) return padded("", 25);
  auto& KTFL = keoserv::KTFL();
  KTFL.clear();
  KTFL.PREFIJO = nameKey(tablePrefix);
  const db::Status st = KTFL.get(KTFL.KTFLLLAVE);
  if (st.ok()) return padded(KTFL.FLAGS, 25);
  if (st.code() != db::Code::NotFound)
    reportFailure("No se pudieron leer las marcas de la tabla " + tablePrefix, st);
  return padded("", 25);
}

}  // namespace keoserv
