// Reaching the database a command works on, and showing which one it is without its secrets.
#pragma once

#include <string>
#include <string_view>

#include "db/status.h"

namespace host {

// The connection string as it may be printed or logged: a password, in the user part of a URI or
// as a "password" parameter, is replaced by "***".
std::string printableConnection(std::string_view connection);

// Opens the database for this process. With `mustExist`, an embedded database whose file is
// missing is refused instead of being created empty. Failure texts never hold a password.
db::Status openDatabase(std::string_view connection, bool mustExist);

}  // namespace host
