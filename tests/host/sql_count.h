// The single number an aggregate statement answers, for checks on what the database holds.
#pragma once

#include <string>

#include "db/table.h"
#include "gxdata/tables/wdum.h"

namespace hosttest {

// -1 when the statement fails, so that a broken statement never passes for "none".
inline long long sqlCount(const std::string& statement) {
  thread_local db::TableOf<gxdata::WDUM_Record> scratch(gxdata::WDUM_decl());
  scratch.clear();
  if (!scratch.sql(statement).ok() || !scratch.next().ok()) return -1;
  const auto n = static_cast<long long>(scratch.fieldNumber(0));
  while (scratch.next().ok()) {
  }
  return n;
}

}  // namespace hosttest
