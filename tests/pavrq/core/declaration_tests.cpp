// The declarations of the module's procedures: every label a declaration names is a control
// it defines, every declared procedure is in the export table under its own identity, and the
// check itself catches a misspelt label, a control defined twice and a list without its
// control.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pavrq/core/exports.h"
#include "pavrq/core/procedure.h"

namespace {

using namespace pavrq::core;

TEST(Declarations, EveryLabelANamedControlDefines) {
  // Without this assertion an empty registry would pass, because the loop below would have nothing
  // to check.
  ASSERT_FALSE(declaredProcedures().empty());
  for (const Registered& r : declaredProcedures()) {
    const std::vector<std::string> problems = r.check();
    EXPECT_TRUE(problems.empty()) << r.identity->exportName << ": "
                                  << ::testing::PrintToString(problems);
  }
}

TEST(Declarations, EachDeclaredProcedureIsExportedOnceUnderItsIdentity) {
  std::set<std::string> seen;
  for (const Registered& r : declaredProcedures()) {
    const Identity& id = *r.identity;
    // The set's insert answers false in `second` when the name is already there, so a repeated
    // export name fails here while the loop goes on to the other declarations.
    EXPECT_TRUE(seen.insert(id.exportName).second) << id.exportName << " is declared twice";
    EXPECT_FALSE(id.procedureName.empty()) << id.exportName;
    const Export* e = findExport(id.exportName);
    // This has to be an assertion that ends the test, since the lines below read through the
    // pointer.
    ASSERT_NE(e, nullptr) << id.exportName;
    EXPECT_EQ(e->procedureName, id.procedureName);
    EXPECT_EQ(e->title, id.title);
    EXPECT_EQ(e->procedure, id.run);
    // The comparison above also holds when both pointers are null, so a declaration without a
    // procedure is caught only here.
    EXPECT_NE(e->procedure, nullptr) << id.exportName;
  }
  // A second set, filled from the whole export table, also covers the rows that have no
  // declaration, which the loop above never visits.
  std::set<std::string> exported;
  for (const Export& e : exports())
    EXPECT_TRUE(exported.insert(e.exportName).second) << e.exportName << " is exported twice";
}

// The old way still works beside the declarations: a row of the export table with its
// procedure.
TEST(Declarations, UndeclaredRowsStayInTheExportTable) {
  const Export* e = findExport("slcrquestado");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->procedureName, "Pavrq:SlcRQUestado");
  EXPECT_NE(e->procedure, nullptr);
  EXPECT_NE(findExport("PAVRQ:INIT"), nullptr);
  EXPECT_NE(findExport("PAVRQ:RPTRQIRESCLA"), nullptr);
}

struct Vars {};

TEST(Declarations, TheCheckNamesWhatIsMissingOrTwice) {
  // The entry names "?Tab:2" as its parent but only "?Tab:1" is defined, the list has no
  // "?Browse:1" control, and two button labels are misspelt. The empty button names in the list
  // are left out of the expected problems.
  const Declaration<Vars> d{
      .identity = {.exportName = "PAVRQ:TEST"},
      .controls = {{SpecKind::Sheet, "?CurrentTab"},
                   {SpecKind::Tab, "?Tab:1", "General", "", "", "?CurrentTab"},
                   {SpecKind::Entry, "?VIA:VIA", "Via :", "@s3", "", "?Tab:2"},
                   {SpecKind::Button, "?Insert", "&Insertar"},
                   {SpecKind::Button, "?Insert", "&Insertar"},
                   {SpecKind::Button, "?CallLookup", "..."}},
      .lists = {{.use = "?Browse:1", .buttons = {"?Insert", "?Chnage", "", ""}}},
      .codes = {{.field = "?VIA:VIA", .button = "?CalLookup"}},
  };
  // Vectors compare in order: the repeated "?Insert" comes first although the entry with the
  // unknown tab stands before it in the declaration, then the parents, the lists and the codes.
  EXPECT_EQ(labelProblems(d), (std::vector<std::string>{"?Insert (defined twice)", "?Tab:2",
                                                        "?Browse:1", "?Chnage", "?CalLookup"}));
}

TEST(Declarations, APromptIsItsFieldsUseWithPrompt) {
  // "?VIA:VIA:Prompt" resolves because "?VIA:VIA" is an entry with a prompt text. "?OK" is a
  // button, so the same suffix on it names nothing. Neither code gives a button, and that is no
  // problem.
  const Declaration<Vars> d{
      .controls = {{SpecKind::Entry, "?VIA:VIA", "Via :"}, {SpecKind::Button, "?OK", "Aceptar"}},
      .codes = {{.field = "?VIA:VIA:Prompt"}, {.field = "?OK:Prompt"}},
  };
  EXPECT_EQ(labelProblems(d), (std::vector<std::string>{"?OK:Prompt"}));
}

}  // namespace

// ----- The frame refuses to start a window that lacks a label its declaration names. -----

#include "classlib/form_manager.h"
#include "frame_fixture.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"

namespace {

// Holds a reference, so the declaration's functions work on the caller's table object and not on a
// copy of its record.
struct RouteVars {
  gxdata::VIA_Table& VIA;
};

// The controls always define "?CallLookup", so the argument alone decides whether the declaration
// is consistent.
Declaration<RouteVars> routeForm(const char* lookupButton) {
  return {
      .identity = {.exportName = "PAVRQ:TESTDECLVIA",
                   .procedureName = frametest::kFormName,
                   .title = "Registro de Vía",
                   .insertTitle = "Insertando Vía"},
      .controls = {{SpecKind::Entry, "?VIA:VIA", "Vía :", "@s3", "", "",
                    [](RouteVars& v) { return rt::Binding::of(v.VIA.VIA); }, kBoth},
                   {SpecKind::Button, "?CallLookup", "...", "", "", "", {}, kRestricted},
                   {SpecKind::Button, "?OK", "Aceptar", "", "", "", {}, kRestricted},
                   {SpecKind::Button, "?Cancel", "Cancelar", "", "", "", {}, kRestricted}},
      .settingsPrefix = "VIA",
      .codes = {{.field = "?VIA:VIA",
                 .button = lookupButton,
                 .code = [](RouteVars& v) -> rt::TextBase& { return v.VIA.VIA; },
                 .table = [](RouteVars& v) -> db::Table& { return v.VIA; },
                 .key = "VIALLAVE"}},
  };
}

class RouteForm : public Declared<classlib::FormManager, RouteVars> {
 public:
  // The same shared table goes in twice: inside the variables that the declaration's functions
  // receive, and as the frame's own table argument.
  explicit RouteForm(const Declaration<RouteVars>& d)
      : Declared(d, {gxdata::VIA()}, gxdata::VIA()) {}
};

class DeclaredFrameTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Rights come after the base set-up has signed the user in. Without them a refused start would
    // also answer something other than completed, and hide the reason under test.
    allow(frametest::kFormName, frametest::kAllRights);
    // Keeps the report in the fixture for the tests to compare; both members stay empty when no
    // label is at fault.
    setLabelFault([this](const std::string& procedure, const std::vector<std::string>& labels) {
      faultOf = procedure;
      faulty = labels;
    });
  }
  uint8_t run(rt::ScriptDisplay& s, const Declaration<RouteVars>& d) {
    rt::ScopedDisplay use(s);
    // The insert request is what makes the window open under `insertTitle` instead of `title`.
    gxdata::GLOBALREQUEST = gxdata::kInsert;
    RouteForm form(d);
    return form.runProcedure();
  }
  std::string faultOf;
  std::vector<std::string> faulty;
};

TEST_F(DeclaredFrameTest, AWindowWithAllItsLabelsOpensUnderItsTitle) {
  const Declaration<RouteVars> d = routeForm("?CallLookup");
  rt::ScriptDisplay s;
  s.window("Insertando Vía").press("?Cancel");
  EXPECT_EQ(run(s, d), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_TRUE(faulty.empty());
}

TEST_F(DeclaredFrameTest, AMisspeltLabelStopsTheProcedureBeforeItsWindowOpens) {
  const Declaration<RouteVars> d = routeForm("?CalLookup");
  // The script has no steps because no window is expected.
  rt::ScriptDisplay s;
  EXPECT_NE(run(s, d), gxdata::kCompleted);
  EXPECT_EQ(faultOf, frametest::kFormName);
  // The code's field "?VIA:VIA" is defined, so its button is the one label reported.
  EXPECT_EQ(faulty, (std::vector<std::string>{"?CalLookup"}));
}

}  // namespace
