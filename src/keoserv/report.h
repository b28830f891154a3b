// Table failures of the library reach the user through the class library's error object, as
// every table error of the application does; the function that met one then answers as if
// nothing was found (rights: refused).
#pragma once

#include <string_view>

#include "db/status.h"

namespace keoserv {

void reportFailure(std::string_view what, const db::Status& status);

}  // namespace keoserv
