// Whole numbers read from JSON with their range checked as they stand, before any conversion:
// 4294967297 is not 1, and 18446744073709551615 is not -1.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace host {

// The number when `v` is a whole number from `lowest` to `highest`; nullopt otherwise.
inline std::optional<int64_t> wholeNumber(const nlohmann::json& v, int64_t lowest,
                                          int64_t highest) {
  if (v.is_number_unsigned()) {
    const uint64_t n = v.get<uint64_t>();
    if (highest < 0 || n > static_cast<uint64_t>(highest)) return std::nullopt;
    const auto value = static_cast<int64_t>(n);
    if (value < lowest) return std::nullopt;
    return value;
  }
  if (!v.is_number_integer()) return std::nullopt;
  const int64_t n = v.get<int64_t>();
  if (n < lowest || n > highest) return std::nullopt;
  return n;
}

}  // namespace host
