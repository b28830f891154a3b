// The start of a window procedure and the user's rights: a refused user sees no window, a user
// without any right sees every browse button but only looks through the forms, and missing
// add, modify or delete rights hide their buttons and switch off the list's actions and menu.
#include <gtest/gtest.h>

#include "classlib/browse_list.h"
#include "frame_fixture.h"
#include "pavrq/core/module.h"

namespace frametest {
namespace {

using keoserv::Rights;

TEST_F(FrameTest, ARefusedUserGetsNoWindowAndNoMessage) {
  allow(kFormName, kAllRights);  // rights on another procedure do not count
  rt::ScriptDisplay s;           // no step: nothing may be shown or asked
  EXPECT_NE(runBrowse(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_TRUE(s.transcript().empty()) << s.report();
}

TEST_F(FrameTest, WithoutAnyRightEveryButtonShowsButTheFormsOnlyLook) {
  allow(kBrowseName, kNoRights);
  allow(kFormName, kAllRights);  // the browse's rights decide the request of its child
  rt::ScriptDisplay s;
  s.window(kBrowseTitle)
      .expectHidden("?Insert", false)
      .expectHidden("?Change", false)
      .expectHidden("?Delete", false)
      .press("?Insert")
      .window("View Record")
      .type("?VIA:VIA", "NUE")
      .type("?VIA:DESCRIPCION", "Nueva")
      .press("?OK")
      .window(kBrowseTitle)
      .expectRowCount("?Browse:1", 3)
      .pickRow("?Browse:1", 1)
      .press("?Change")
      .window("View Record")
      .expectValue("?VIA:VIA", "AER")
      .type("?VIA:DESCRIPCION", "Cambiada")
      .press("?OK")
      .window(kBrowseTitle)
      .expectRows("?Browse:1", {{"AER", "Aérea"}, {"MAR"}, {"TER"}})
      .pickRow("?Browse:1", 2)
      .press("?Delete")  // no confirmation: the form opens to look
      .window("View Record")
      .expectValue("?VIA:VIA", "MAR")
      .press("?OK")
      .window(kBrowseTitle)
      .press("?Close");
  EXPECT_EQ(runBrowse(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedRoutes(), 3);
  EXPECT_EQ(storedDescription("NUE"), "(none)");
  EXPECT_EQ(storedDescription("AER"), "Aérea");
  EXPECT_EQ(storedDescription("MAR"), "Marítima");
}

TEST_F(FrameTest, EachMissingRightHidesItsButtonAndSwitchesOffItsAction) {
  struct Case {
    Rights rights;
    bool insertHidden, changeHidden, deleteHidden;
    ListActions actions;
  };
  const Case cases[] = {
      {{1, 1, 1, 0}, false, false, false, {true, true, true, true}},
      {{0, 1, 1, 0}, true, false, false, {false, true, true, false}},
      {{1, 0, 1, 0}, false, true, false, {true, false, true, false}},
      {{1, 1, 0, 0}, false, false, true, {true, true, false, false}},
      // View only counts to the sum: every button goes.
      {{0, 0, 0, 1}, true, true, true, {false, false, false, false}},
      // None at all: nothing is hidden or switched off, but the menu goes.
      {{0, 0, 0, 0}, false, false, false, {true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rights " << int(c.rights.A_ADI) << int(c.rights.A_MOD)
                                    << int(c.rights.A_BOR) << int(c.rights.A_VERONLY));
    allow(kBrowseName, c.rights);
    rt::ScriptDisplay s;
    s.window(kBrowseTitle)
        .expectHidden("?Insert", c.insertHidden)
        .expectHidden("?Change", c.changeHidden)
        .expectHidden("?Delete", c.deleteHidden)
        .press("?Close");
    runBrowse(s);
    EXPECT_TRUE(s.passed()) << s.report();
    const ListActions a = lastBrowseActions();
    EXPECT_EQ(a.insert, c.actions.insert);
    EXPECT_EQ(a.change, c.actions.change);
    EXPECT_EQ(a.remove, c.actions.remove);
    EXPECT_EQ(a.popup, c.actions.popup);
  }
}

TEST_F(FrameTest, WithoutAddTheInsertKeyDoesNothingWhileChangeStillWorks) {
  allow(kBrowseName, Rights{0, 1, 1, 0});
  allow(kFormName, Rights{0, 1, 1, 0});
  rt::ScriptDisplay s;
  s.window(kBrowseTitle)
      .focus("?Browse:1")
      .alertKey(classlib::browse_key::kInsert)
      .window(kBrowseTitle)  // no form opened
      .pickRow("?Browse:1", 2)
      .press("?Change")
      .window(kFormTitle)
      .expectValue("?VIA:VIA", "MAR")
      .type("?VIA:DESCRIPCION", "Marítima y fluvial")
      .press("?OK")
      .window(kBrowseTitle)
      .expectRows("?Browse:1", {{"AER"}, {"MAR", "Marítima y fluvial"}, {"TER"}})
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedRoutes(), 3);
  EXPECT_EQ(storedDescription("MAR"), "Marítima y fluvial");
}

TEST_F(FrameTest, TheErrorObjectNamesTheProcedureThatRunsAfterAChildEnds) {
  allow(kBrowseName, kAllRights);
  allow(kFormName, kAllRights);
  auto names = [](const char* expected) {
    return [expected](rt::Window&) -> std::string {
      const std::string now = pavrq::core::errors().procedureName();
      return now == expected ? "" : "the error object names \"" + now + "\"";
    };
  };
  rt::ScriptDisplay s;
  s.window(kBrowseTitle)
      .expect(names(kBrowseName))
      .press("?Insert")
      .window(kFormTitle)
      .expect(names(kFormName))
      .press("?Cancel")
      .window(kBrowseTitle)
      .expect(names(kBrowseName))  // its messages keep the browse's caption
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(pavrq::core::errors().procedureName(), "");
}

}  // namespace
}  // namespace frametest
