// Who works in a session and where: the signed-in user with their group, and the workplace
// chosen among the user's own. The worker and `pavrq play` set the module's GLO: and KEO:
// variables from it before they call INIT.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "db/status.h"

namespace host {

// The application code the system services know the module by.
inline constexpr const char* kApplication = "PAVRQ";
// The version shown in the caption of the rights question (Alt+F12).
inline constexpr const char* kVersion = "1.0";

struct SessionIdentity {
  std::string user, name, group;
  std::string company, site, warehouse;
  std::string companyName;
};

// The user (who must exist and be active) at the workplace. With `company` empty, the user's
// first workplace; otherwise the workplace must be one of the user's. NotFound says which of
// the two is missing.
db::Status identify(const std::string& user, const std::string& company, const std::string& site,
                    const std::string& warehouse, SessionIdentity& out);

// GLO:CIAUSR, GLO:IDSEDE, GLO:BODEGA, GLO:EMPRESA, GLO:USUARIO, KEO:USUARIO, KEO:APLICACION,
// KEO:GRUPO, KEO:COMPANIA and KEO:CNFOPCION.
void setSessionVariables(const SessionIdentity& identity);

// {"user", "name", "company", "site", "warehouse", "companyName"}, as the variables hold them
// now, so that what the session state shows is what the procedures see.
nlohmann::json sessionVariablesJson(const std::string& name);

}  // namespace host
