// The SQL conditions of a dimension group: one per dimension that is not blank.
#pragma once

#include <string>
#include <string_view>

#include "gxdata/pcto.h"

namespace brix::detail {

// " AND T.UBICACION = '...'" for every non-blank dimension of the group, `table` naming the
// table whose columns carry the dimensions. `withLot` adds the internal lot number, which only
// the balances carry.
std::string dimensionConditions(std::string_view table, const gxdata::PCTO_Group& g, bool withLot);

}  // namespace brix::detail
