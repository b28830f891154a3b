/*
 * Asks accessOf for the user's rights and publishes them. The four KEO globals are overwritten on
 * each call, refused ones included, so rights from a previously checked procedure do not linger.
 */
#include "gxdata/globals.h"
#include "keoserv/keoserv.h"
#include "keoserv/report.h"
#include "keoserv/rights.h"

namespace keoserv {

bool O_VERIFI(std::string user, std::string application, std::string procedureName,
              std::string* restrictionsFlag) {
  const Access access = accessOf(user, application, procedureName, restrictionsFlag);
  if (!access.status.ok())
    reportFailure("No se pudieron leer los derechos de " + procedureName, access.status);
  KEO::A_ADI = access.rights.A_ADI;
  KEO::A_MOD = access.rights.A_MOD;
  KEO::A_BOR = access.rights.A_BOR;
  KEO::A_VERONLY = access.rights.A_VERONLY;
  return access.allowed;
}

}  // namespace keoserv
