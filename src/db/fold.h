// The folding of texts (rt::fold) inside the database, so that an order over folded texts can
// be read from an index: on SQLite a deterministic function of every connection, on PostgreSQL
// an immutable SQL function made with the schema. Both answer exactly what rt::fold answers.
#pragma once

#include <string>

#include "runtime/fold.h"

namespace db {

namespace detail {
// Makes the function known to one SQLite connection (its native handle).
void registerFold(void* sqliteHandle);
// CREATE OR REPLACE FUNCTION pavrq_fold(text) ... for PostgreSQL.
std::string foldFunctionDdl();
}  // namespace detail

}  // namespace db
