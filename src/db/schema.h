// Creating the tables and indexes of a set of declarations on the open database.
#pragma once

#include <vector>

#include "db/decl.h"
#include "db/status.h"

namespace db {

// Creates every table and key index that does not exist yet; existing ones are left alone,
// except that a table lacking declared columns (made by an older build) gets them added with
// their defaults.
Status createSchema(const std::vector<const TableDecl*>& tables);
// Whether the table in the database has the column (false too when the table is missing).
bool columnExists(const TableDecl& d, const Column& c);
// Drops the tables (tests and re-initialisation).
Status dropSchema(const std::vector<const TableDecl*>& tables);

}  // namespace db
