// The demo's users, made by `pavrq db init --demo`: "demo", who works in both warehouses of the
// demo company, and "compras2", who works in the plant warehouse only; both in the group
// "COMP" with every right on every procedure of the module and on the rights window (KEO045).
//
// A password comes from the settings ([Demo] Password= / Password2= of PAVRQ.INI, or
// PAVRQ_DEMO_PASSWORD / PAVRQ_DEMO_PASSWORD2), else it is made at random and printed once, on
// the run that creates the user. A user already there keeps their password, and rights rows
// already there are left as they are.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "db/status.h"
#include "host/common/host_settings.h"

namespace host {

inline constexpr std::string_view kDemoUser = "demo";
inline constexpr std::string_view kDemoUser2 = "compras2";
inline constexpr std::string_view kDemoGroup = "COMP";

// A password made here is printed with the whole command that sets a new one: `binary` (the
// path of the program) and `database` (the connection, as it may be printed) go into it.
struct PasswdHint {
  std::string binary = "pavrq";
  std::string database;
};
db::Status ensureDemoUsers(const HostSettings& settings, std::ostream& out,
                           const PasswdHint& hint = {});

}  // namespace host
