// What a browse view keeps of an order no index serves: the sorted keys of the rows it
// selects, the statement they were read for, and the last write to the table they have seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "classlib/sorted_keys.h"
#include "classlib/view_sql.h"

namespace classlib {

struct ViewKeys {
  // The default bound, counted as a build takes it: about 1.8 million rows of a short text, a
  // number and a code.
  static constexpr size_t kDefaultLimit = size_t{128} << 20;
  // Below this many rows the database sorts a page about as fast as the keys serve it, and
  // what it answers follows every writer: a range that small keeps no keys.
  static constexpr size_t kDefaultFloor = 20'000;

  size_t limit = kDefaultLimit;
  size_t floor = kDefaultFloor;
  std::string signature;  // the order and the conditions the keys were read for
  std::unique_ptr<SortedKeys> keys;
  uint64_t seen = 0;       // the last write to the table the keys follow
  std::string outside;     // what the database had committed when they were read (outside_writes.h)
  std::string markSql;     // the same question as a column of a page's statement, or ""
  uint64_t readAgain = 0;  // pages that found the keys outdated (another connection's commit)
  // A page's statement read by the keys, with the mark's column: sorted by the database (read by
  // key) and not (read by the rows' places), for the order and mark they were made for.
  PageParts parts, unordered;
  std::string partsFor, partsMark;
  std::string refused;  // a signature whose keys would not fit, cannot be kept or
                        // would be too few to be worth it
};

}  // namespace classlib
