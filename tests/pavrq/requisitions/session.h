// Where the requisition tests and the browse's benchmark work: user "ana" signed in
// (../core/signed_in.h) with every right on the requisition browse and its two forms, at company
// "C01", site "S1", warehouse "01" on 15.03.2026 at noon. Free of the test framework.
#pragma once

#include "../core/signed_in.h"
#include "db/status.h"
#include "gxdata/globals.h"
#include "runtime/date.h"

namespace rqutest {

inline const rt::Date kToday = rt::dateOf(2026, 3, 15);
inline constexpr rt::Time kNoon = rt::timeOf(12, 0, 0);
inline constexpr const char* kBrowseName = "pavrq:BrwRQU";
inline constexpr const char* kHeaderFormName = "pavrq:FrmRQU";
inline constexpr const char* kItemFormName = "pavrq:FrmRQUI";

// The user's place and the fixed clock. The variables an earlier form leaves for the next one
// (the consecutive's prefix, the article's unit, the selectors' parameter, the dimension index)
// start blank.
inline void enterWarehouse() {
  GLO::CIAUSR = "C01";
  GLO::IDSEDE = "S1";
  GLO::BODEGA = "01";
  GLO::PREFIJOCNS = "";
  GLO::UND = "";
  GLO::STRING = "";
  GLO::INDICE = "";
  rt::setFixedClock(kToday, kNoon);
}

// Every right of group "COMP" on the browse and its two forms.
inline db::Status grantRequisitionRights() {
  db::Status st;
  for (const char* procedure : {kBrowseName, kHeaderFormName, kItemFormName})
    if (st.ok()) st = pavrqtest::grant(procedure, pavrqtest::kAllRights);
  return st;
}

// For a program that builds its database without the test fixture (the browse's big data set,
// the benchmark): the user and its rights; the system-services tables must exist.
inline db::Status grantAll() {
  db::Status st = pavrqtest::addUser();
  if (st.ok()) st = grantRequisitionRights();
  return st;
}
// Signed in at the warehouse, as the test fixture is before each test.
inline void signIn() {
  pavrqtest::signIn();
  enterWarehouse();
}

}  // namespace rqutest
