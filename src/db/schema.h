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
// The declared columns the table in the database lacks, in row order (all of them when the
// table is missing).
std::vector<const Column*> missingColumns(const TableDecl& d);
// Drops the tables (tests and re-initialisation).
Status dropSchema(const std::vector<const TableDecl*>& tables);

}  // namespace db
