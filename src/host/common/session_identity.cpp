#include "host/common/session_identity.h"

#include <vector>

#include "gxdata/globals.h"
#include "host/common/workplaces.h"
#include "keoserv/admin.h"
#include "runtime/text.h"

namespace host {

db::Status identify(const std::string& user, const std::string& company, const std::string& site,
                    const std::string& warehouse, SessionIdentity& out) {
  keoserv::KUSR_Record row;
  if (db::Status st = keoserv::readUser(user, row); !st.ok()) {
    if (st.code() == db::Code::NotFound)
      return {db::Code::NotFound, "there is no user \"" + user + "\""};
    return st;
  }
  if (row.ACTIVO.clipped() != "1")
    return {db::Code::NotFound, "the user \"" + user + "\" is not active"};
  out = SessionIdentity{};
  out.user = std::string(row.USUARIO.clipped());
  out.name = std::string(row.NOMBRE.clipped());
  out.group = std::string(row.GRUPO.clipped());

  if (company.empty()) {
    std::vector<Workplace> places;
    if (db::Status st = workplacesOf(out.user, places); !st.ok()) return st;
    if (places.empty()) return {db::Code::NotFound, "the user \"" + user + "\" has no workplace"};
    out.company = places.front().company;
    out.site = places.front().site;
    out.warehouse = places.front().warehouse;
  } else {
    if (db::Status st = keoserv::checkWorkplace(out.user, company, site, warehouse); !st.ok()) {
      if (st.code() == db::Code::NotFound)
        return {db::Code::NotFound, "the user \"" + user + "\" may not work at " + company + "/" +
                                        site + "/" + warehouse};
      return st;
    }
    out.company = company;
    out.site = site;
    out.warehouse = warehouse;
  }
  out.companyName = companyName(out.company);
  return {};
}

void setSessionVariables(const SessionIdentity& identity) {
  GLO::CIAUSR = identity.company;
  GLO::IDSEDE = identity.site;
  GLO::BODEGA = identity.warehouse;
  GLO::EMPRESA = identity.companyName;
  GLO::USUARIO = identity.user;
  KEO::USUARIO = identity.user;
  KEO::APLICACION = kApplication;
  KEO::GRUPO = identity.group;
  KEO::COMPANIA = identity.company;
  KEO::CNFOPCION = kVersion;
}

nlohmann::json sessionVariablesJson(const std::string& name) {
  return {{"user", std::string(KEO::USUARIO.clipped())},
          {"name", name},
          {"company", std::string(GLO::CIAUSR.clipped())},
          {"site", std::string(GLO::IDSEDE.clipped())},
          {"warehouse", std::string(GLO::BODEGA.clipped())},
          {"companyName", std::string(GLO::EMPRESA.clipped())}};
}

}  // namespace host
