// The SQL conditions of a dimension group: one per dimension that is not blank.
//
// A statement's text depends only on which dimensions narrow it (its shape); the values are
// bound. So a helper that a list asks for the figures of every row it reads writes each text
// once per shape and binds the dimensions' values anew.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/sql_value.h"
#include "gxdata/pcto.h"

namespace brix::detail {

// Which dimensions of the group are not blank: one bit per dimension. `balances` is for the
// inventory balances, which also carry the internal lot number.
uint32_t dimensionShape(const gxdata::PCTO_Group& g, bool balances);
// The values of the shape's dimensions, added to `values` in the order of their conditions.
void addDimensionValues(const gxdata::PCTO_Group& g, uint32_t shape,
                        std::vector<db::SqlValue>& values);
// " AND T.UBICACION = $n" for every dimension of the shape, `table` naming the table whose
// columns carry the dimensions, the placeholders numbered from `first`. For the balances, a
// balance that does not carry a dimension (blank) is not narrowed by it — a warehouse that
// keeps its stock without cost centres still has that stock for an item charged to one.
std::string dimensionConditions(std::string_view table, uint32_t shape, bool balances,
                                size_t first);

// The text of a statement of this shape from `texts`, written by `write(shape)` the first time.
template <class Write>
const std::string& shapedText(std::unordered_map<uint32_t, std::string>& texts, uint32_t shape,
                              Write write) {
  auto [it, fresh] = texts.try_emplace(shape);
  if (fresh) it->second = write(shape);
  return it->second;
}

}  // namespace brix::detail
