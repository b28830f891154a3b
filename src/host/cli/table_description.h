// One table as a script names it: its columns in row order with their kind and width, each
// checked against the database, and its keys with their columns and whether they are unique.
#pragma once

#include <ostream>

#include "db/decl.h"
#include "host/cli/table_counts.h"

namespace host {

// Prints the table with its row count; answers how many of its columns the database lacks (a table
// made by an older build, or not made at all).
int printTableDescription(const db::TableDecl& table, const TableCount& count, std::ostream& out);

}  // namespace host
