/*
 * Makes the demo group, its rights and its users in a way that can be run again on the same
 * database. ensureDemoUsers sets up the group first, as the users are saved into it, then handles
 * the users one by one and stops at the first failure. What was saved before a failure is not
 * undone here.
 */
#include "host/cli/demo_users.h"

#include <string>
#include <vector>

#include "host/common/session_identity.h"
#include "host/demo/demo_data.h"
#include "host/web/password.h"
#include "keoserv/admin.h"
#include "keoserv/codes.h"
#include "keoserv/tables/kder.h"
#include "pavrq/core/exports.h"

namespace host {

namespace {

struct DemoUser {
  std::string_view user, name;
  // Refers to the string inside the HostSettings given to ensureDemoUsers, so a DemoUser must not
  // outlive those settings.
  const std::string& password;  // from the settings; "" = make one
  const char* setting;          // where it comes from, to say so
  std::vector<std::string_view> warehouses;
};

bool groupRightsExist(const std::string& procedureName) {
  // The key is application, procedure and group; the first two go through nameKey, the group goes
  // in as it is.
  auto& KDER = keoserv::KDER();
  KDER.clear();
  KDER.APLICACION = keoserv::nameKey(kApplication);
  KDER.PROCESO = keoserv::nameKey(procedureName);
  KDER.GRUPO = kDemoGroup;
  return KDER.get(KDER.KDERLLAVE).ok();
}

db::Status ensureRights() {
  if (db::Status st = keoserv::saveGroup(std::string(kDemoGroup), "Compras"); !st.ok()) return st;
  std::vector<std::string> names;
  // Exports without a procedure name are passed over, as there is no name to grant rights on.
  for (const pavrq::core::Export& e : pavrq::core::exports())
    if (!e.procedureName.empty()) names.push_back(e.procedureName);
  names.push_back("KEO045");  // the rights window (Alt+F12)
  const keoserv::Rights all{1, 1, 1, 1};
  for (const std::string& name : names) {
    if (groupRightsExist(name)) continue;
    if (db::Status st = keoserv::setGroupRights(kApplication, name, std::string(kDemoGroup), all);
        !st.ok())
      return st;
  }
  return {};
}

db::Status ensureUser(const DemoUser& u, std::ostream& out, const PasswdHint& hint) {
  const std::string user(u.user);
  keoserv::KUSR_Record existing;
  const db::Status found = keoserv::readUser(user, existing);
  // NotFound leads to creating the user; another failure is returned, so that a database error is
  // not taken for a missing user.
  if (!found.ok() && found.code() != db::Code::NotFound) return found;
  if (found.ok()) {
    out << "  " << user << ": already there, its password is kept\n";
  } else {
    const bool made = u.password.empty();
    const std::string password = made ? readablePassword() : u.password;
    const std::optional<std::string> hash = hashPassword(password);
    if (!hash) return {db::Code::BadRequest, "the password of " + user + " could not be hashed"};
    if (db::Status st =
            keoserv::saveUser(user, std::string(u.name), std::string(kDemoGroup), *hash, true);
        !st.ok())
      return st;
    // Printed only after saveUser succeeded, so a password on the screen is one that was stored.
    // Only its hash goes to the database, so a later run could not show it again.
    if (made)
      out << "  " << user << ": password " << password
          << "  (shown only this once; change it with: " << hint.binary << " user passwd " << user
          << (hint.database.empty() ? "" : " --db " + hint.database) << ")\n";
    else
      out << "  " << user << ": password from " << u.setting << "\n";
  }
  // Runs for users already there as well, so a later run also covers their demo workplaces.
  for (std::string_view warehouse : u.warehouses)
    if (db::Status st = keoserv::addWorkplace(user, std::string(kDemoCompany),
                                              std::string(kDemoSite), std::string(warehouse));
        !st.ok())
      return st;
  return {};
}

}  // namespace

db::Status ensureDemoUsers(const HostSettings& settings, std::ostream& out,
                           const PasswdHint& hint) {
  if (db::Status st = ensureRights(); !st.ok()) return st;
  out << "Demo users (group " << kDemoGroup << ", every right on every procedure):\n";
  const DemoUser users[] = {
      {kDemoUser,
       "Usuario de demostración",
       settings.demoPassword,
       "PAVRQ_DEMO_PASSWORD / [Demo] Password",
       {kDemoWarehouses[0].code, kDemoWarehouses[1].code}},
      {kDemoUser2,
       "Compras Bodega Planta",
       settings.demoPassword2,
       "PAVRQ_DEMO_PASSWORD2 / [Demo] Password2",
       {kDemoWarehouses[1].code}},
  };
  for (const DemoUser& u : users)
    if (db::Status st = ensureUser(u, out, hint); !st.ok()) return st;
  return {};
}

}  // namespace host
