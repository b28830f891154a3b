// PostgreSQL: which sessions have committed writes to which table, so that a reader can tell
// another session's writes to one table from everything else the server commits
// (outside_writes.h). One row per table and server process (backend pid) that wrote it, with
// the number of its transactions that did; a statement-level trigger on every table of the
// schema counts them, once per transaction and table, whoever writes (the table layer, psql,
// another program). Internal to the table layer.
#pragma once

#include <string>
#include <vector>

#include "db/decl.h"

namespace db::detail {

// The counter table and the trigger function, made or brought up to date by createSchema
// before the tables (a database made by an older build gets them too).
std::vector<std::string> writeCounterDdl();
// The trigger of one table (CREATE OR REPLACE, so that init may run again).
std::string writeCounterTrigger(const TableDecl& d);

// The counter table's name, as the mark's query names it.
inline constexpr const char* kWriteCounters = "pavrq_writes";

}  // namespace db::detail
