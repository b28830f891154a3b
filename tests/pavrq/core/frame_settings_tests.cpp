// The screen settings a window applies when it starts: the control restrictions of the user's
// group (when the procedure flag turns them on) and, in forms, the table flags and the field
// settings: captions, hidden, disabled, required and not-required fields.
#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "keoserv/settings.h"

namespace frametest {
namespace {

using keoserv::FieldFlags;
using keoserv::TableFlags;

// Runs the test form and browse under settings written just before each run, then checks what the
// window shows. SetUp grants full rights on both procedures, so that a hidden or disabled control
// comes from the setting under test and not from a refused right.
class SettingsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    allow(kBrowseName, kAllRights);
    allow(kFormName, kAllRights);
  }
  // Encodes the caption and flags with fieldSettingText and stores them for table prefix "VIA".
  // Storing a blank caption with default flags for the same field and group undoes an earlier
  // setting, which the looping tests rely on.
  static void setting(const char* use, const char* group, const char* caption, FieldFlags flags) {
    ok(keoserv::setFieldSetting("VIA", use, group, keoserv::fieldSettingText(caption, flags)));
  }
};

// In these rows the first character chooses when a code acts and the second what it does. "1D" and
// "1d" disable on an insert, while "1x" hides and leaves the control enabled. "2x" does nothing on
// an insert and disables on a change.
TEST_F(SettingsTest, RestrictionsDisableOrHideByTheirCode) {
  struct Case {
    bool flagOn;
    const char* group;
    const char* code;
    uint8_t request;
    bool hidden, enabled;
  };
  const Case cases[] = {
      {true, "COMP", "1D", gxdata::kInsert, false, false},
      {true, "COMP", "1d", gxdata::kInsert, false, false},
      {true, "COMP", "1x", gxdata::kInsert, true, true},
      {true, "COMP", "2x", gxdata::kChange, false, false},
      {true, "COMP", "2x", gxdata::kInsert, false, true},  // only when changing
      {true, "COMP", "2 ", gxdata::kChange, false, true},  // a blank second character
      {true, "VEND", "1x", gxdata::kInsert, false, true},  // another group's
      {false, "COMP", "1D", gxdata::kInsert, false, true},
      {false, "COMP", "2x", gxdata::kChange, false, true},
  };
  // Each row writes the procedure flag again, so the rows that switch it off show that a stored
  // code has no effect by itself. The check on "?VIA:VIA" shows that a code reaches only the
  // control it names.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << c.flagOn << " group " << c.group << " code \""
                                    << c.code << "\" request " << int(c.request));
    ok(keoserv::setProcedureFlag("PAVRQ", kFormName, c.flagOn));
    ok(keoserv::setRestriction("PAVRQ", kFormName, "?VIA:DESCRIPCION", c.group, c.code));
    rt::ScriptDisplay s;
    s.window(kFormTitle)
        .expectHidden("?VIA:DESCRIPCION", c.hidden)
        .expectEnabled("?VIA:DESCRIPCION", c.enabled)
        .expectEnabled("?VIA:VIA")
        .press("?Cancel");
    runForm(s, c.request);
    EXPECT_TRUE(s.passed()) << s.report();
    // A row overwrites only its own group's code, so the code is blanked here. Otherwise the
    // "VEND" row would run with the last "COMP" code still stored.
    ok(keoserv::setRestriction("PAVRQ", kFormName, "?VIA:DESCRIPCION", c.group, ""));
  }
}

// Compares hiding with disabling on the browse. The code "1O" hides "?Insert" and takes the insert
// action away, while "1D" greys "?Delete" but leaves its action on.
TEST_F(SettingsTest, ARestrictionThatHidesTheInsertButtonSwitchesOffInserting) {
  ok(keoserv::setProcedureFlag("PAVRQ", kBrowseName, true));
  ok(keoserv::setRestriction("PAVRQ", kBrowseName, "?Insert", "COMP", "1O"));
  ok(keoserv::setRestriction("PAVRQ", kBrowseName, "?Delete", "COMP", "1D"));
  // The insert key is sent to the focused list because it does not go through the button: a hidden
  // button alone would not prove that inserting is off. The script then expects the browse again,
  // so an opened form would fail it.
  rt::ScriptDisplay s;
  s.window(kBrowseTitle)
      .expectHidden("?Insert")
      .expectEnabled("?Delete", false)
      .focus("?Browse:1")
      .alertKey(classlib::browse_key::kInsert)
      .window(kBrowseTitle)  // no form opened
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
  // The browse records its actions as it ends, so they can only be read after runBrowse returns.
  const ListActions a = lastBrowseActions();
  EXPECT_FALSE(a.insert);
  EXPECT_TRUE(a.remove) << "a disabled button leaves its action on";
  EXPECT_FALSE(a.popup);
}

// Each row stores one combination of flags, opens the form and checks the field together with its
// prompt, which must be hidden exactly when the field is.
TEST_F(SettingsTest, FieldSettingsApplyTheFirstRuleThatHolds) {
  struct Case {
    const char* field;
    const char* prompt;
    FieldFlags flags;
    uint8_t request;
    bool hidden, enabled, required;
  };
  FieldFlags hiddenAndDisabled;
  hiddenAndDisabled.hidden = hiddenAndDisabled.disabled = true;
  FieldFlags requiredAndDisabledOnChange;
  requiredAndDisabledOnChange.required = requiredAndDisabledOnChange.disabledOnChange = true;
  FieldFlags disabledOnChange;
  disabledOnChange.disabledOnChange = true;
  FieldFlags notRequired;
  notRequired.notRequired = true;
  FieldFlags disabledAndNotRequired;
  disabledAndNotRequired.disabled = disabledAndNotRequired.notRequired = true;
  // "?VIA:VIA" is built as a required field, which gives the last two rows their meaning: "not
  // required" alone clears the mark, but together with "disabled" the mark stays. In the second
  // row, being required and being disabled on a change both take effect.
  const Case cases[] = {
      // Hiding wins over disabling.
      {"?VIA:DESCRIPCION", "?DescripcionPrompt", hiddenAndDisabled, gxdata::kInsert, true, true,
       false},
      {"?VIA:DESCRIPCION", "?DescripcionPrompt", requiredAndDisabledOnChange, gxdata::kChange,
       false, false, true},
      {"?VIA:DESCRIPCION", "?DescripcionPrompt", disabledOnChange, gxdata::kInsert, false, true,
       false},
      {"?VIA:VIA", "?VIA:VIA:Prompt", notRequired, gxdata::kInsert, false, true, false},
      // Disabling is the rule that holds: "not required" is not applied after it.
      {"?VIA:VIA", "?VIA:VIA:Prompt", disabledAndNotRequired, gxdata::kInsert, false, false, true},
  };
  // These flags switch the field settings on and select those of the user's own group; without
  // them the "COMP" settings written below would not be applied.
  ok(keoserv::setTableFlags("VIA", TableFlags{true, true, false}));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << keoserv::fieldSettingText("", c.flags)
                                    << " request " << int(c.request));
    setting(c.field, "COMP", "", c.flags);
    rt::ScriptDisplay s;
    s.window(kFormTitle)
        .expectHidden(c.field, c.hidden)
        .expectHidden(c.prompt, c.hidden)
        .expectEnabled(c.field, c.enabled)
        .expectRequired(c.field, c.required)
        .expectText("?VIA:VIA:Prompt", "Código:")  // a blank caption keeps the prompt
        .expectText("?DescripcionPrompt", "Descripción:")
        .press("?Cancel");
    runForm(s, c.request);
    EXPECT_TRUE(s.passed()) << s.report();
    // Clears the row's setting, since the later rows use another field of the same form and would
    // otherwise run with this one still stored.
    setting(c.field, "COMP", "", FieldFlags{});
  }
}

// The blank group's setting hides the field and the "COMP" setting disables it, so the outcome
// tells which one was applied. A field both visible and enabled means that neither was.
TEST_F(SettingsTest, TheTableFlagsChooseTheGroupWhoseSettingsApply) {
  FieldFlags hidden;
  hidden.hidden = true;
  FieldFlags disabled;
  disabled.disabled = true;
  setting("?VIA:DESCRIPCION", "", "", hidden);  // the blank group's
  setting("?VIA:DESCRIPCION", "COMP", "", disabled);
  struct Case {
    const char* userGroup;
    TableFlags flags;
    bool hidden, enabled;
  };
  const Case cases[] = {
      {"COMP", {true, false, false}, true, true},  // character 20 "0": the blank group's
      {"VEND", {true, false, false}, true, true},
      {"COMP", {true, true, false}, false, false},  // the user's group's
      {"VEND", {true, true, false}, false, true},   // a group without settings
      {"COMP", {false, true, false}, false, true},  // character 19 off: none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.userGroup << " flags \""
                                    << keoserv::tableFlagsText(c.flags) << "\"");
    ok(keoserv::setTableFlags("VIA", c.flags));
    // The group must be in place before the form runs. "VEND" has no setting of its own, and the
    // fourth row shows that it does not fall back on the blank group's.
    KEO::GRUPO = c.userGroup;
    rt::ScriptDisplay s;
    s.window(kFormTitle)
        .expectHidden("?VIA:DESCRIPCION", c.hidden)
        .expectEnabled("?VIA:DESCRIPCION", c.enabled)
        .press("?Cancel");
    runForm(s, gxdata::kChange);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

TEST_F(SettingsTest, CaptionsReplaceThePromptsAndNameTheFieldToTheUser) {
  ok(keoserv::setTableFlags("VIA", TableFlags{true, true, false}));
  // In UTF-8 the accented letter makes the second caption 21 bytes long for its 20 characters. A
  // reader counting bytes would look for the required flag one place too early.
  FieldFlags required;
  required.required = true;
  setting("?VIA:VIA", "COMP", "Vía", FieldFlags{});
  // Twenty characters, one of them accented: the flags after it still count by character.
  setting("?VIA:DESCRIPCION", "COMP", "Descripción del tipo", required);
  // The first "?OK" is refused because the description is still empty, and the message names the
  // field by its new caption. After the answer the form is still open, so the same run can fill
  // the field and complete the insert.
  rt::ScriptDisplay s;
  s.window(kFormTitle)
      .expectText("?VIA:VIA:Prompt", "Vía")
      .expectText("?DescripcionPrompt", "Descripción del tipo")
      .expectRequired("?VIA:DESCRIPCION")
      .type("?VIA:VIA", "NUE")
      .press("?OK")
      .expectMessage("El campo Descripción del tipo es requerido")
      .answer(rt::Button::Ok)
      .type("?VIA:DESCRIPCION", "Nueva")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedDescription("NUE"), "Nueva");
}

// Runs the form by itself first, then from the browse, where control must return to the list with
// the same row selected.
TEST_F(SettingsTest, TableFlag21ClosesTheFormAtOnce) {
  // Character 21 closes the form even when character 19 leaves the settings off.
  ok(keoserv::setTableFlags("VIA", TableFlags{false, false, true}));
  {
    // The script holds no steps, so it passes only if the form asks for none. The block ends this
    // script before the second one starts.
    rt::ScriptDisplay s;  // the form waits for nothing
    EXPECT_NE(runForm(s, gxdata::kInsert), gxdata::kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
  }
  rt::ScriptDisplay s;
  s.window(kBrowseTitle)
      .pickRow("?Browse:1", 2)
      .press("?Change")
      .window(kBrowseTitle)
      .expectSelected("?Browse:1", 2)
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
  // Neither run may write: there are still three routes, and "MAR" keeps its description.
  EXPECT_EQ(storedRoutes(), 3);
  EXPECT_EQ(storedDescription("MAR"), "Marítima");
}

}  // namespace
}  // namespace frametest
