// A fresh database for a test of the module's procedures with user "ana" signed in
// (signed_in.h), and helpers to run a procedure against a script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "db/status.h"
#include "gxdata/request.h"
#include "keoserv/admin.h"
#include "pavrq/core/frame.h"
#include "runtime/window/display.h"
#include "runtime/window/keys.h"
#include "runtime/window/script_display.h"
#include "signed_in.h"
#include "support/test_database.h"

namespace pavrqtest {

// Runs `procedure` against `display` under the request already in GLOBALREQUEST; answers
// GLOBALRESPONSE.
inline uint8_t runProcedure(rt::Display& display, void (*procedure)()) {
  rt::ScopedDisplay use(display);
  procedure();
  return gxdata::GLOBALRESPONSE;
}
// The same under `request`.
inline uint8_t runProcedure(rt::Display& display, void (*procedure)(), uint8_t request) {
  gxdata::GLOBALREQUEST = request;
  return runProcedure(display, procedure);
}

// A script that also keeps every message box it was shown.
class RecordingDisplay : public rt::ScriptDisplay {
 public:
  rt::Button message(const rt::MessageBox& box) override {
    boxes.push_back(box);
    return ScriptDisplay::message(box);
  }
  std::vector<rt::MessageBox> boxes;
};

// Alt+F12 on the window titled `title`, answered Yes: the rights window lists `controls`, the
// ones an administrator may restrict, in that order; it is left with Cancel, back on `title`.
inline rt::ScriptDisplay& expectRestrictable(rt::ScriptDisplay& s, const std::string& title,
                                             std::vector<std::vector<std::string>> controls) {
  return s.window(title)
      .alertKey(rt::kAltF12)
      .answer(rt::Button::Yes)
      .window("Definición de Seguridad")
      .expectRows("?Controles", std::move(controls))
      .press("?Cancel")
      .window(title);
}

class ProcedureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    // A procedure naming a control its window lacks fails the test that runs it.
    pavrq::core::setLabelFault(
        [](const std::string& procedure, const std::vector<std::string>& labels) {
          for (const std::string& l : labels)
            ADD_FAILURE() << procedure << " names " << l << ", which its window does not have";
        });
    ok(createTables());
    signIn();
    ok(addUser());
  }

  // Fails the test at once when a write of the fixture is refused.
  static void ok(const db::Status& st) { ASSERT_TRUE(st.ok()) << st.text(); }

  static void allow(const char* procedure, keoserv::Rights rights) { ok(grant(procedure, rights)); }

  testsupport::TestDatabase tdb;
};

}  // namespace pavrqtest
