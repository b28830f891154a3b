// A fresh database with the application's and the system-services tables, a signed-in user
// "ana" of group "COMP", three routes, and helpers to run the test procedures against a script.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "keoserv/admin.h"
#include "keoserv/tables.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"
#include "support/test_database.h"
#include "test_procedures.h"

namespace frametest {

inline constexpr keoserv::Rights kAllRights{1, 1, 1, 0};
inline constexpr keoserv::Rights kNoRights{0, 0, 0, 0};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ok(db::createSchema(gxdata::allTables()));
    ok(db::createSchema(keoserv::keoservTables()));
    KEO::USUARIO = "ana";
    KEO::APLICACION = "PAVRQ";
    KEO::GRUPO = "COMP";
    KEO::CNFOPCION = "5.2 Compras   ";
    ok(keoserv::saveGroup("COMP", "Compras"));
    ok(keoserv::saveUser("ana", "Ana", "COMP", "", true));
    addRoute("AER", "Aérea");
    addRoute("MAR", "Marítima");
    addRoute("TER", "Terrestre");
    gxdata::GLOBALREQUEST = gxdata::kNoRequest;
    gxdata::GLOBALRESPONSE = gxdata::kNoResponse;
  }

  // Fails the test at once when a write of the fixture is refused.
  static void ok(const db::Status& st) { ASSERT_TRUE(st.ok()) << st.text(); }

  static void addRoute(const char* code, const char* description) {
    auto& VIA = gxdata::VIA();
    VIA.clear();
    VIA.VIA = code;
    VIA.DESCRIPCION = description;
    ok(VIA.insert());
  }
  static void allow(const char* procedure, keoserv::Rights rights) {
    ok(keoserv::setGroupRights("PAVRQ", procedure, "COMP", rights));
  }

  // The stored description of a route; "(none)" when the table has no such row.
  static std::string storedDescription(const char* code) {
    gxdata::VIA_Table probe;
    probe.VIA = code;
    return probe.get(probe.VIALLAVE).ok() ? std::string(probe.DESCRIPCION.clipped()) : "(none)";
  }
  static int storedRoutes() {
    gxdata::VIA_Table probe;
    int n = 0;
    if (probe.set(probe.VIALLAVE).ok())
      while (probe.next().ok()) ++n;
    return n;
  }

  // Runs the browse against the script and answers GLOBALRESPONSE.
  static uint8_t runBrowse(rt::ScriptDisplay& s) {
    rt::ScopedDisplay use(s);
    TestBrwVIA();
    return gxdata::GLOBALRESPONSE;
  }
  // Runs the form under `request`; for change and view the route `code` is read into the buffer
  // first, as a browse leaves it.
  static uint8_t runForm(rt::ScriptDisplay& s, uint8_t request, const char* code = "MAR") {
    auto& VIA = gxdata::VIA();
    VIA.clear();
    if (request != gxdata::kInsert) {
      VIA.VIA = code;
      EXPECT_TRUE(VIA.get(VIA.VIALLAVE).ok());
    }
    gxdata::GLOBALREQUEST = request;
    rt::ScopedDisplay use(s);
    TestFrmVIA();
    return gxdata::GLOBALRESPONSE;
  }

  testsupport::TestDatabase tdb;
};

}  // namespace frametest
