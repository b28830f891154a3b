#include "keoserv/rights.h"

#include "keoserv/codes.h"
#include "keoserv/tables/kder.h"
#include "keoserv/tables/kusr.h"

namespace keoserv {

namespace {

// The KDER row of (group, user) into `out`; NotFound when there is none.
db::Status readRow(const std::string& application, const std::string& procedure,
                   std::string_view group, std::string_view user, Rights& out) {
  auto& KDER = keoserv::KDER();
  KDER.clear();
  KDER.APLICACION = application;
  KDER.PROCESO = procedure;
  KDER.GRUPO = group;
  KDER.USUARIO = user;
  const db::Status st = KDER.get(KDER.KDERLLAVE);
  if (st.ok()) out = Rights{KDER.A_ADI, KDER.A_MOD, KDER.A_BOR, KDER.A_VERONLY};
  return st;
}

}  // namespace

Access accessOf(const std::string& user, const std::string& application,
                const std::string& procedureName) {
  Access refused;
  const std::string app = nameKey(application), proc = nameKey(procedureName);
  if (rt::clip(user).empty() || !fits(user, 30) || proc.empty() || !fits(app, 12) ||
      !fits(proc, 25))
    return refused;

  auto& KUSR = keoserv::KUSR();
  KUSR.clear();
  KUSR.USUARIO = user;
  if (const db::Status st = KUSR.get(KUSR.KUSRLLAVE); !st.ok()) {
    if (st.code() != db::Code::NotFound) refused.status = st;
    return refused;
  }
  if (KUSR.ACTIVO != "1") return refused;
  const std::string group(KUSR.GRUPO.clipped());

  Access access;
  access.allowed = true;
  // The user's own row first: it names the user and no group.
  db::Status st = readRow(app, proc, "", rt::clip(user), access.rights);
  if (st.code() == db::Code::NotFound) st = readRow(app, proc, group, "", access.rights);
  if (st.ok()) return access;
  if (st.code() != db::Code::NotFound) refused.status = st;
  return refused;
}

}  // namespace keoserv
