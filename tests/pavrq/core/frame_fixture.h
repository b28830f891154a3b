// A fresh database with user "ana" of group "COMP" signed in (procedure_fixture.h), three
// routes, and helpers to run the test procedures against a script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "procedure_fixture.h"
#include "runtime/window/script_display.h"
#include "test_procedures.h"

namespace frametest {

using pavrqtest::kAllRights;
using pavrqtest::kNoRights;

class FrameTest : public pavrqtest::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    if (HasFatalFailure()) return;
    KEO::CNFOPCION = "5.2 Compras   ";
    addRoute("AER", "Aérea");
    addRoute("MAR", "Marítima");
    addRoute("TER", "Terrestre");
  }

  static void addRoute(const char* code, const char* description) {
    auto& VIA = gxdata::VIA();
    VIA.clear();
    VIA.VIA = code;
    VIA.DESCRIPCION = description;
    ok(VIA.insert());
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
  static uint8_t runBrowse(rt::ScriptDisplay& s) { return pavrqtest::runProcedure(s, TestBrwVIA); }
  // Runs the form under `request`; for change and view the route `code` is read into the buffer
  // first, as a browse leaves it.
  static uint8_t runForm(rt::ScriptDisplay& s, uint8_t request, const char* code = "MAR") {
    auto& VIA = gxdata::VIA();
    VIA.clear();
    if (request != gxdata::kInsert) {
      VIA.VIA = code;
      EXPECT_TRUE(VIA.get(VIA.VIALLAVE).ok());
    }
    return pavrqtest::runProcedure(s, TestFrmVIA, request);
  }
};

}  // namespace frametest
