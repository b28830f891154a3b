// What a browse view keeps of an order no index serves: the sorted keys of the rows it
// selects, the statement they were read for, and the last write to the table they have seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "classlib/sorted_keys.h"

namespace classlib {

struct ViewKeys {
  // The default bound, counted as a build takes it: about two million rows of a short text, a
  // number and a code.
  static constexpr size_t kDefaultLimit = size_t{128} << 20;

  size_t limit = kDefaultLimit;
  std::string signature;  // the order and the conditions the keys were read for
  std::unique_ptr<SortedKeys> keys;
  uint64_t seen = 0;    // the last write to the table the keys follow
  std::string refused;  // a signature whose keys would not fit or cannot be kept
};

}  // namespace classlib
