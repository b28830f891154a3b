// Creating the tables and indexes of a set of declarations on the open database.
#pragma once

#include <vector>

#include "db/decl.h"
#include "db/status.h"

namespace db {

// Creates every table and key index that does not exist yet; existing ones are left alone.
Status createSchema(const std::vector<const TableDecl*>& tables);
// Drops the tables (tests and re-initialisation).
Status dropSchema(const std::vector<const TableDecl*>& tables);

}  // namespace db
