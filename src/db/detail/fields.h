// Whole-number fields of a record as the database holds them: dates as YYYYMMDD numbers, the
// other whole types as they are. Internal to the table layer.
#pragma once

#include "db/decl.h"

namespace db::detail {

inline int fieldInt(const void* p, Type t) {
  switch (t) {
    case Type::Date:
      return rt::yyyymmddOf(*static_cast<const rt::Date*>(p));
    case Type::Long:
      return *static_cast<const int32_t*>(p);
    case Type::Short:
      return *static_cast<const int16_t*>(p);
    case Type::Byte:
      return *static_cast<const uint8_t*>(p);
    default:
      return 0;
  }
}

inline void setFieldInt(void* p, Type t, long long v) {
  switch (t) {
    case Type::Date:
      *static_cast<rt::Date*>(p) = rt::dateFromYyyymmdd(static_cast<int32_t>(v));
      break;
    case Type::Long:
      *static_cast<int32_t*>(p) = static_cast<int32_t>(v);
      break;
    case Type::Short:
      *static_cast<int16_t*>(p) = static_cast<int16_t>(v);
      break;
    case Type::Byte:
      *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v);
      break;
    default:
      break;
  }
}

}  // namespace db::detail
