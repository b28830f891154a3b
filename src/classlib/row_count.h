// Counting rows for a progress bar: runs a "SELECT COUNT(*) ..." statement through a
// one-column table of its own, so that no record buffer of the procedure is touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/table.h"

namespace classlib {

// The count the statement answers; -1 when it fails (the caller then shows a moving bar).
int64_t countRows(std::string_view countStatement);

// "SELECT COUNT(*) FROM T" with the leading `components` components of the key held at the
// buffer's values, each value as an SQL literal: the rows a range read of the key will see.
std::string countStatementFor(const db::Table& table, const db::Key& key, int components);

}  // namespace classlib
