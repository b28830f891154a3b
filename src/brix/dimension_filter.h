// The SQL conditions of a dimension group: one per dimension that is not blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/sql_value.h"
#include "gxdata/pcto.h"

namespace brix::detail {

// " AND T.UBICACION = $n" for every non-blank dimension of the group, `table` naming the
// table whose columns carry the dimensions; each dimension's value is added to `values`, so
// that the statement keeps one shape (prepared once) whatever the values. `balances` is for
// the inventory balances: they also carry the internal lot number, and a balance that does not
// carry a dimension (blank) is not narrowed by it — a warehouse that keeps its stock without
// cost centres still has that stock for an item charged to one.
std::string dimensionConditions(std::string_view table, const gxdata::PCTO_Group& g, bool balances,
                                std::vector<db::SqlValue>& values);

}  // namespace brix::detail
