// Whether any other connection may have written since a moment: what a reader keeps of a table
// (the sorted keys of a list) follows this process's writes through the table layer's log
// (row_changes.h), but another process's writes reach it only through the database.
#pragma once

#include <string>

namespace db {

// A mark of what the database has committed, as seen from this thread's connection: two equal
// marks taken on it mean no other connection committed a write between them. SQLite: the
// file's data version (any other connection's commit, this process's other threads included);
// PostgreSQL: the current snapshot (any transaction that wrote, anywhere on the server, this
// connection's own included). "" when the database cannot tell: the reader takes it as written.
std::string outsideWriteMark();

}  // namespace db
