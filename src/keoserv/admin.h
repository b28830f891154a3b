// Keeping the library's tables: users and groups, where users work, rights, table flags, field
// settings, procedure flags and control restrictions. Plain functions without a window, for the
// host's administration and for tests. Each writes one row (inserting it or rewriting the one
// there) and answers the table's Status; a name longer than its column is refused with
// BadRequest rather than stored cut, because the cut name could be another one's.
#pragma once

#include <string>

#include "db/status.h"
#include "keoserv/rights.h"
#include "keoserv/settings.h"
#include "keoserv/tables/kusr.h"

namespace keoserv {

// Users. `passwordHash` is the hash the host made (crypt form, "$argon2id$..."): never a
// password. A value that does not begin with "$" is refused, so that a password in clear cannot
// be stored by mistake; a blank one leaves the user without a way to sign in.
db::Status saveUser(std::string user, std::string name, std::string group, std::string passwordHash,
                    bool active);
// The user's row into `out`; NotFound when there is none.
db::Status readUser(std::string user, KUSR_Record& out);
db::Status saveGroup(std::string group, std::string description);

// Where users may work.
db::Status addWorkplace(std::string user, std::string company, std::string site,
                        std::string warehouse);
// Ok when the user may work there, NotFound when not.
db::Status checkWorkplace(std::string user, std::string company, std::string site,
                          std::string warehouse);

// Rights on a procedure for a whole group, or for one user (that row wins over the group's).
db::Status setGroupRights(std::string application, std::string procedureName, std::string group,
                          Rights rights);
db::Status setUserRights(std::string application, std::string procedureName, std::string user,
                         Rights rights);
// Removes the group's row (user blank) or the user's row (group blank); no row is not an error.
db::Status removeRights(std::string application, std::string procedureName, std::string group,
                        std::string user);

// Screen settings. A blank field setting or restriction code removes the row.
db::Status setTableFlags(std::string tablePrefix, TableFlags flags);
db::Status setFieldSetting(std::string tablePrefix, std::string useLabel, std::string group,
                           std::string setting);
db::Status setProcedureFlag(std::string application, std::string procedureName, bool on);
db::Status setRestriction(std::string application, std::string procedureName, std::string useLabel,
                          std::string group, std::string code);

}  // namespace keoserv
