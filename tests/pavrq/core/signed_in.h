// The user the module's tests and benchmarks work as: "ana" of group "COMP" in the application
// "PAVRQ", on a database with the application's and the system-services tables. Free of the
// test framework, so that a benchmark signs in the same way a test does.
#pragma once

#include "db/schema.h"
#include "db/status.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "keoserv/admin.h"
#include "keoserv/tables.h"

namespace pavrqtest {

inline constexpr keoserv::Rights kAllRights{1, 1, 1, 0};
inline constexpr keoserv::Rights kNoRights{0, 0, 0, 0};

// The application's and the system-services tables in the open database.
inline db::Status createTables() {
  db::Status st = db::createSchema(gxdata::allTables());
  if (st.ok()) st = db::createSchema(keoserv::keoservTables());
  return st;
}

// Group "COMP" and its user "ana"; the system-services tables must exist.
inline db::Status addUser() {
  db::Status st = keoserv::saveGroup("COMP", "Compras");
  if (st.ok()) st = keoserv::saveUser("ana", "Ana", "COMP", "", true);
  return st;
}

// The rights of group "COMP" on `procedure` of "PAVRQ".
inline db::Status grant(const char* procedure, keoserv::Rights rights) {
  return keoserv::setGroupRights("PAVRQ", procedure, "COMP", rights);
}

// "ana" signed in to "PAVRQ", and no request pending from an earlier procedure.
inline void signIn() {
  KEO::USUARIO = "ana";
  KEO::APLICACION = "PAVRQ";
  KEO::GRUPO = "COMP";
  gxdata::GLOBALREQUEST = gxdata::kNoRequest;
  gxdata::GLOBALRESPONSE = gxdata::kNoResponse;
}

}  // namespace pavrqtest
