// The requisition header form: priming, numbering at completion, the kind and its lock, the
// direct charge, the requester and its lookup, the calendars, and refused inserts; and the
// internal key it gives a new requisition.
#include <gtest/gtest.h>

#include "db/fault_plan.h"

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/error_object.h"
#include "fixture.h"
#include "keoserv/admin.h"
#include "keoserv/settings.h"
#include "pavrq/requisitions/internal_key.h"

namespace rqutest {
namespace {

// Scripted windows are found by exact title, so both texts must match the form's letter for
// letter, including the two blanks inside the change title.
constexpr const char* kInsertTitle = "Insertando Requisición";
constexpr const char* kChangeTitle = "Cambiando  Requisición";

// Two employees, E001 a buyer, and the header form run as the browse runs it.
class FrmRQUTest : public RequisitionTest {
 protected:
  // A fatal assertion in a base step only leaves that step, so the failure flag is asked before
  // going on; without it the employees would be written to a database that was never set up. Both
  // codes must exist because the form checks a typed requester against the employees.
  void SetUp() override {
    RequisitionTest::SetUp();
    if (HasFatalFailure()) return;
    addEmployee("E001", "PEREZ", "ANA", "COMPRADOR");
    addEmployee("E002", "GOMEZ", "LUIS", "");
  }

  // Reads the counter through a table object of its own, so the shared buffer the form works with
  // is not disturbed.
  static int32_t lastConsecutive(const char* prefix) {
    gxdata::GCSS_Table GCSS;
    GCSS.COMPANIA = "C01";
    GCSS.PREFIJO = prefix;
    // -1 means there is no counter, which keeps that case apart from 0, a counter that has given
    // no number yet.
    return GCSS.get(GCSS.GCSSLLAVE).ok() ? GCSS.ULTIMO : -1;
  }
  // Counts by walking the whole table in key order. A walk that cannot start also gives 0, so a
  // test that expects 0 relies on the table being readable.
  static int storedCount() {
    gxdata::RQU_Table RQU;
    int n = 0;
    if (RQU.set(RQU.RQULLAVE0).ok())
      while (RQU.next().ok()) ++n;
    return n;
  }

  // The key the form makes at the fixed clock: company, site, warehouse, date, clock, "1".
  static std::string keyAt(rt::Time t) { return "C01S10120260315" + std::to_string(t) + "1"; }

  // Runs the form under `request`; for change and view the requisition `key` is read into the
  // buffer first, as the browse leaves it. Answers GLOBALRESPONSE.
  static uint8_t runForm(rt::ScriptDisplay& s, uint8_t request, const std::string& key = "") {
    // This is the buffer the form itself works on, not a copy. It is cleared first so that nothing
    // from an earlier run in the same test shows up in a new requisition.
    auto& RQU = gxdata::RQU();
    RQU.clear();
    if (request != gxdata::kInsert) {
      // An insert ignores `key`, so a table of cases can pass the same key for insert and change
      // alike.
      RQU.CNSRQU = key;
      EXPECT_TRUE(RQU.get(RQU.RQULLAVE0).ok()) << key;
    }
    return runProcedure(s, pavrq::FrmRQU, request);
  }
};

// ----- The internal key. -----

struct KeyCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique in the list.
  const char* name;
  const char* company;
  const char* site;
  const char* warehouse;
  rt::Date day;
  // Hundredths of a second since midnight: noon is 12 * 3600 * 100 = 4320000.
  rt::Time clock;
  const char* suffix;
  // The whole key expected, at most 40 characters.
  const char* key;
};

// Builds on the plain parameter fixture, without a database: the key comes from three globals, the
// clock and the suffix. The clock is released afterwards because a fixed one would carry over into
// the tests that run next.
class RequisitionKeyTest : public ::testing::TestWithParam<KeyCase> {
 protected:
  void TearDown() override { rt::setFixedClock(0, 0); }
};

// Only the suffix is passed as an argument; the place and the moment have to be set in the globals
// and the clock before the call, or the key would be built from whatever an earlier test left
// there.
TEST_P(RequisitionKeyTest, JoinsPlaceDateClockAndSuffix) {
  const KeyCase& c = GetParam();
  GLO::CIAUSR = c.company;
  GLO::IDSEDE = c.site;
  GLO::BODEGA = c.warehouse;
  rt::setFixedClock(c.day, c.clock);
  EXPECT_EQ(std::string(pavrq::requisitionKey(c.suffix).view()), c.key);
}

// Plain reads as C01 + S1 + 01 + 20260315 + 4320000 + 1. In CutAtForty the company and the site
// take 20 characters each, so the warehouse and the suffix are lost along with the date and clock.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequisitionKeyTest,
    ::testing::Values(
        KeyCase{"Plain", "C01", "S1", "01", rt::dateOf(2026, 3, 15), rt::timeOf(12, 0, 0), "1",
                "C01S101202603154320000"
                "1"},
        // Trailing blanks of the codes are left out; month and day keep their leading zero,
        // the clock has none.
        KeyCase{"BlanksAndSmallNumbers", "C01   ", "S1  ", "7 ", rt::dateOf(2027, 1, 5), 7, "12",
                "C01S17"
                "20270105"
                "7"
                "12"},
        // Codes long enough to fill the key leave no room for the date and clock.
        KeyCase{"CutAtForty", "ABCDEFGHIJKLMNOPQRST", "UVWXYZ0123456789abcd", "ef",
                rt::dateOf(2026, 3, 15), 1, "1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// ----- Inserting and numbering. -----

TEST_F(FrmRQUTest, NewRequisitionIsPrimedAndGetsItsNumberOnlyWhenSaved) {
  // Last number 0 with six digits, so the first number given is 000001.
  addConsecutive("RQU", 0, 6);
  rt::ScriptDisplay s;
  // The number is checked blank twice, at opening and after a field was accepted, so a form that
  // numbers too early fails here even if it later saves the right value.
  s.window(kInsertTitle)
      .expectValue("?RQU:ESTADO", "1")
      .expectValue("?RQU:TIPO_REQ", "Stock")
      .expectValue("?RQU:F_SOLICITUD", "15.03.2026")
      .expectValue("?RQU:BODEGA", "01")
      .expectValue("?RQU:NRO_RQU", "")
      .expectHidden("?RQU:NRO_COTIZ", false)
      .type("?RQU:USUARIO", "E001")
      .expectValue("?RQU:NRO_RQU", "")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();

  // With the clock fixed, the key the form makes can be worked out beforehand, and the row is read
  // back by it instead of being searched for.
  const StoredRequisition r = stored(keyAt(kNoon));
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.number, "000001");
  EXPECT_EQ(r.state, "1");
  EXPECT_EQ(r.kind, "S");
  EXPECT_EQ(r.company, "C01");
  EXPECT_EQ(r.warehouse, "01");
  EXPECT_EQ(r.requested, kToday);
  EXPECT_EQ(r.requester, "E001");
  // The form also leaves the prefix of the counter it used in this global.
  EXPECT_EQ(GLO::PREFIJOCNS.clipped(), "RQU");
}

TEST_F(FrmRQUTest, TwoInsertsGetConsecutiveNumbersAndACancelledInsertTakesNone) {
  // A length of 0 digits means no padding: after 41 comes "42", not "000042".
  addConsecutive("RQU", 41, 0);
  // The three runs are a second apart, so each has a key of its own and the cancelled one can be
  // looked up by the key it would have had.
  const rt::Time times[] = {kNoon, kNoon + 100, kNoon + 200};
  const bool saves[] = {true, false, true};
  for (int i = 0; i < 3; ++i) {
    rt::setFixedClock(kToday, times[i]);
    rt::ScriptDisplay s;
    s.window(kInsertTitle).type("?RQU:USUARIO", "E002").press(saves[i] ? "?OK" : "?Cancel");
    EXPECT_EQ(runForm(s, gxdata::kInsert), saves[i] ? gxdata::kCompleted : gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
  }
  EXPECT_EQ(stored(keyAt(times[0])).number, "42");
  EXPECT_FALSE(stored(keyAt(times[1])).found);
  EXPECT_EQ(stored(keyAt(times[2])).number, "43");
  // Two saves after 41 make 43; a number spent on the cancelled run would have made it 44 and
  // given the last requisition "44".
  EXPECT_EQ(lastConsecutive("RQU"), 43);
}

TEST_F(FrmRQUTest, WithoutAConsecutiveTheFormSaysSoAndStaysOpenWithItsData) {
  rt::ScriptDisplay s;
  // Naming the insert window again after the message proves that the form is still open, and the
  // values checked there prove that the refused save did not reset it.
  s.window(kInsertTitle)
      .type("?RQU:USUARIO", "E002")
      .type("?RQU:NRO_COTIZ", "3")
      .press("?OK")
      .expectMessage("Revise Consecutivos para Prefijo RQU")
      .caption(" Revise GCSP")
      .icon(rt::Icon::Information)
      .answer(rt::Button::Ok)
      .window(kInsertTitle)
      .expectValue("?RQU:USUARIO", "E002")
      .expectValue("?RQU:NRO_COTIZ", "3")
      .expectValue("?RQU:NRO_RQU", "")
      // Meanwhile the consecutive is defined: "Aceptar" again saves.
      .expect(meanwhile([] { addConsecutive("RQU", 0, 4); }))
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  const StoredRequisition r = stored(keyAt(kNoon));
  // The counter defined in the middle of the run starts at 0 with four digits, hence 0001.
  EXPECT_EQ(r.number, "0001");
  EXPECT_EQ(r.quotations, 3);
  // The first, refused "Aceptar" must not have left a row behind as well.
  EXPECT_EQ(storedCount(), 1);
}

// The requester stays blank here, which is allowed, so the missing counter is the only thing that
// stops the save.
TEST_F(FrmRQUTest, NoConsecutiveAndCancelSavesNothing) {
  rt::ScriptDisplay s;
  s.window(kInsertTitle)
      .press("?OK")
      .expectMessage("Revise Consecutivos para Prefijo RQU")
      .answer(rt::Button::Ok)
      .window(kInsertTitle)
      .press("?Cancel");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedCount(), 0);
}

// Requisitions primed within the same hundredth get the same key from the clock: whichever is
// saved later takes the next free key (a later hundredth, same format) and is saved at once,
// whether the others were saved before it was primed or while it was open.
TEST_F(FrmRQUTest, ARequisitionPrimedInTheSameHundredthAsOthersTakesTheNextFreeKey) {
  addConsecutive("RQU", 0, 6);
  // `before` holds the clock values of rows stored ahead of the form, `meanwhile` those stored
  // while it waits. In the last case noon, noon + 1 and noon + 2 are all taken by the time of
  // saving, so the key moves on to noon + 3.
  const struct {
    const char* name;
    std::vector<rt::Time> before, meanwhile;
    rt::Time expected;
  } cases[] = {
      {"one saved before", {kNoon}, {}, kNoon + 1},
      {"one saved meanwhile", {}, {kNoon}, kNoon + 1},
      {"a run of them", {kNoon, kNoon + 1}, {kNoon + 2}, kNoon + 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the requisitions of the previous one are removed. The
    // counter is left running, which is why it stands at 3 after the loop.
    ok(gxdata::RQU().sql("DELETE FROM RQU"));
    // The other requisitions are numbered from 901 upwards, well clear of the 1 to 3 the counter
    // gives, so only the keys can collide and not the numbers.
    int other = 900;
    for (const rt::Time t : c.before) addRequisition(keyAt(t), std::to_string(++other).c_str());
    RecordingDisplay s;
    s.window(kInsertTitle)
        .type("?RQU:USUARIO", "E002")
        .expect(meanwhile([&c, other] {
          // Goes on from the last number used before the form opened; `other` is captured by
          // value, so the step counts on a copy.
          int n = other;
          for (const rt::Time t : c.meanwhile)
            addRequisition(keyAt(t), std::to_string(++n).c_str());
        }))
        .press("?OK");
    EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
    // Finding a free key must happen without a message to the user. The text after the check is
    // evaluated only when the check fails, so the first box is not read from an empty list.
    EXPECT_TRUE(s.boxes.empty()) << s.boxes[0].text;
    const StoredRequisition r = stored(keyAt(c.expected));
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.requester, "E002");
    // The builder writes E001 and the form saves E002, so this tells a row left alone from one
    // that was overwritten.
    EXPECT_EQ(stored(keyAt(kNoon)).requester, "E001") << "the other requisition is untouched";
    EXPECT_EQ(storedCount(), static_cast<int>(c.before.size() + c.meanwhile.size() + 1));
  }
  EXPECT_EQ(lastConsecutive("RQU"), 3);
}

// A number is taken in the same transaction as the insert: an insert the database refuses gives
// it back, so "Aceptar" again takes that same number and cancelling leaves no gap.
TEST_F(FrmRQUTest, ARefusedInsertGivesItsNumberBack) {
  const struct {
    const char* name;
    bool retry;
    const char* number;  // of the requisition, blank when none was saved
  } cases[] = {{"accepted again", true, "000001"}, {"cancelled", false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ok(gxdata::RQU().sql("DELETE FROM RQU"));
    // The counter is reset too, because each case expects to start from 0 and compares exact
    // numbers.
    ok(gxdata::GCSS().sql("DELETE FROM GCSS"));
    addConsecutive("RQU", 0, 6);
    db::FaultPlan plan;
    // One insert into RQU is refused with a lock timeout. The second "Aceptar" in the retry case
    // therefore reaches the database normally.
    plan.fail("RQU", db::FaultOp::Insert, 1, db::Code::LockTimeout);
    RecordingDisplay s;
    s.window(kInsertTitle)
        .type("?RQU:USUARIO", "E002")
        .press("?OK")
        .answer(rt::Button::Ok)
        .window(kInsertTitle)
        .expectValue("?RQU:NRO_RQU", "")
        .expectValue("?RQU:USUARIO", "E002")
        .press(c.retry ? "?OK" : "?Cancel");
    EXPECT_EQ(runForm(s, gxdata::kInsert), c.retry ? gxdata::kCompleted : gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    // Fatal, because the next check reads the first box and would run past the end of an empty
    // list.
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].text,
              "Otro usuario está guardando estos datos en este momento. Espere un poco y acepte "
              "de nuevo.");
    // For a key that is not stored the reader returns blank fields, so the cancelled case compares
    // with a blank number.
    EXPECT_EQ(stored(keyAt(kNoon)).number, c.number);
    // One saved requisition leaves the counter at 1, not 2: the refused attempt must not count.
    // After cancelling it is back at 0.
    EXPECT_EQ(lastConsecutive("RQU"), c.retry ? 1 : 0);
  }
}

// ----- The kind of articles. -----

struct KindCase {
  const char* name;
  int items;
  // Whether the list of kinds can still be changed when the form opens.
  bool kindUsable;
};

// Joins the header form's fixture with a parameter, so the cases get the same database and helpers
// as the other form tests.
class KindLockTest : public FrmRQUTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindLockTest, TheKindIsLockedOnceTheRequisitionHasItems) {
  const KindCase& c = GetParam();
  // Any clock value gives a well-formed key; 1 keeps this stored row apart from one the form would
  // make at noon.
  const std::string key = keyAt(1);
  addRequisition(key, "000007");
  // Item numbers are spelled out for two items only; a case with three would repeat "0002".
  for (int i = 1; i <= c.items; ++i) addItem(key, i == 1 ? "0001" : "0002");
  rt::ScriptDisplay s;
  s.window(kChangeTitle)
      .expectValue("?RQU:TIPO_REQ", "Stock")
      .expectEnabled("?RQU:TIPO_REQ", c.kindUsable);
  // A locked control is not typed into; the save then has to leave the stored kind as it was.
  if (c.kindUsable) s.type("?RQU:TIPO_REQ", "Activo Fijo");
  s.press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kChange, key), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  const StoredRequisition r = stored(key);
  // The list shows words but the column keeps one letter: "Activo Fijo" is stored as A, "Stock" as
  // S.
  EXPECT_EQ(r.kind, c.kindUsable ? "A" : "S");
  EXPECT_EQ(r.number, "000007");  // a change takes no number
}

INSTANTIATE_TEST_SUITE_P(Cases, KindLockTest,
                         ::testing::Values(KindCase{"NoItems", 0, true},
                                           KindCase{"OneItem", 1, false},
                                           KindCase{"TwoItems", 2, false}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                           // The test framework builds the test's full name from this.
                           return std::string(info.param.name);
                         });

TEST_F(FrmRQUTest, StoredKindShowsByItsFirstLetterWhateverItsCase) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"a", "Activo Fijo"}, {"A", "Activo Fijo"}, {"S", "Stock"}, {"", "Stock"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case has its own key because the rows of the earlier cases stay in the table.
    const std::string key = keyAt(++n);
    addRequisition(key, "000001", {.kind = c.stored});
    rt::ScriptDisplay s;
    s.window(kChangeTitle).expectValue("?RQU:TIPO_REQ", c.shown).press("?Cancel");
    EXPECT_EQ(runForm(s, gxdata::kChange, key), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    // Even a lower-case or blank kind must stay as stored; the display maps it for the list
    // without tidying up the column.
    EXPECT_EQ(stored(key).kind, c.stored);  // showing it changes nothing
  }
}

TEST_F(FrmRQUTest, RefusedItemsStatementIsCopiedAndTheFormGoesOn) {
  const std::string key = keyAt(1);
  addRequisition(key, "000003");
  // Without the table the form cannot find out whether the requisition has items. It then leaves
  // the kind usable, as for a requisition that has none.
  ok(gxdata::RQUI().sql("DROP TABLE RQUI"));
  rt::ScriptDisplay s;
  // The statement is compared as text, so its double blanks and the quoted key are part of what is
  // checked.
  s.goOn()
      .window(kChangeTitle)
      .expectEnabled("?RQU:TIPO_REQ", true)
      .press("?Cancel")
      .expectClipboard("SELECT * FROM RQUI  WHERE  RQUI.CNSRQU =  '" + key +
                       "' ORDER BY RQUI.CNSRQU");
  EXPECT_EQ(runForm(s, gxdata::kChange, key), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  // The clipboard check alone would not show that the user saw the statement, so the report is
  // searched for it as well.
  EXPECT_NE(s.report().find("SELECT * FROM RQUI  WHERE  RQUI.CNSRQU =  '" + key), std::string::npos)
      << "the stop message shows the statement";
}

// ----- Direct charge and the number of quotations. -----

TEST_F(FrmRQUTest, DirectChargeHidesTheNumberOfQuotationsAndKeepsItsValue) {
  addConsecutive("RQU", 0, 6);
  rt::ScriptDisplay s;
  // The direct charge goes on, off and on again, so both directions of hiding are seen, for the
  // field and its label. It ends checked, with the 4 typed beforehand still due to be saved from
  // the hidden field.
  s.window(kInsertTitle)
      .type("?RQU:NRO_COTIZ", "4")
      .check("?RQU:CARGOD", true)
      .expectHidden("?RQU:NRO_COTIZ")
      .expectHidden("?RQU:NRO_COTIZ:Prompt")
      .check("?RQU:CARGOD", false)
      .expectHidden("?RQU:NRO_COTIZ", false)
      .expectHidden("?RQU:NRO_COTIZ:Prompt", false)
      .expectText("?RQU:NRO_COTIZ:Prompt", "# de Cotizaciones :")
      .check("?RQU:CARGOD", true)
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  const StoredRequisition r = stored(keyAt(kNoon));
  EXPECT_EQ(r.directCharge, "1");
  EXPECT_EQ(r.quotations, 4);
}

TEST_F(FrmRQUTest, StoredDirectChargeOpensWithTheNumberOfQuotationsHidden) {
  const std::string key = keyAt(1);
  // Only the direct charge is named; the other columns keep the defaults of the row, and the
  // builder writes two quotations that the form must hide at once.
  addRequisition(key, "000002", {.directCharge = "1"});
  rt::ScriptDisplay s;
  s.window(kChangeTitle)
      .expectHidden("?RQU:NRO_COTIZ")
      .expectHidden("?RQU:NRO_COTIZ:Prompt")
      .press("?Cancel");
  runForm(s, gxdata::kChange, key);
  EXPECT_TRUE(s.passed()) << s.report();
}

// A field setting or a control restriction that hides the number of quotations holds when the
// form opens on a requisition that is no direct charge: opening only ever hides it.
TEST_F(FrmRQUTest, TheNumberOfQuotationsHiddenBySettingsStaysHidden) {
  const std::string key = keyAt(1);
  addRequisition(key, "000002");
  // Flags of one field setting; the text made from them is what gets stored.
  keoserv::FieldFlags hidden;
  hidden.hidden = true;
  // The restriction is tried on a change only, the setting on both requests. The stored
  // requisition is no direct charge, so nothing else accounts for the hidden field.
  const struct {
    const char* name;
    bool setting;  // else a control restriction
    uint8_t request;
  } cases[] = {{"setting, insert", true, gxdata::kInsert},
               {"setting, change", true, gxdata::kChange},
               {"restriction, change", false, gxdata::kChange}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All four switches are written in every round, the ones not under test turned off or blanked.
    // Otherwise the setting of an earlier case would still hide the field in the restriction case
    // and prove nothing.
    ok(keoserv::setTableFlags("RQU", keoserv::TableFlags{c.setting, false, false}));
    ok(keoserv::setFieldSetting("RQU", "?RQU:NRO_COTIZ", "",
                                c.setting ? keoserv::fieldSettingText("", hidden) : ""));
    ok(keoserv::setProcedureFlag("PAVRQ", kHeaderFormName, !c.setting));
    ok(keoserv::setRestriction("PAVRQ", kHeaderFormName, "?RQU:NRO_COTIZ", "COMP",
                               c.setting ? "" : "1O"));
    rt::ScriptDisplay s;
    s.window(c.request == gxdata::kInsert ? kInsertTitle : kChangeTitle)
        .expectHidden("?RQU:NRO_COTIZ")
        .expectHidden("?RQU:USUARIO", false);
    // The label is checked only for a field setting; for a restriction the test makes no claim
    // about it.
    if (c.setting) s.expectHidden("?RQU:NRO_COTIZ:Prompt");
    s.press("?Cancel");
    // Cancelling keeps the stored requisition unchanged for the next case.
    EXPECT_EQ(runForm(s, c.request, key), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

// ----- Calendars. -----

TEST_F(FrmRQUTest, CalendarButtonsStoreTheChosenDate) {
  addConsecutive("RQU", 0, 6);
  rt::ScriptDisplay s;
  // Each calendar works on its own field. Day 20 in March gives 20.03.2026; one month on and day 2
  // gives 02.04.2026. The last visit picks day 1 but is cancelled, so the request date has to stay
  // on the 20th.
  s.window(kInsertTitle)
      .press("?Button5")
      .window("Calendario")
      .press("?Dia20")
      .press("?OK")
      .window(kInsertTitle)
      .expectValue("?RQU:F_SOLICITUD", "20.03.2026")
      .press("?Button6")
      .window("Calendario")
      .press("?MesSiguiente")
      .press("?Dia2")
      .press("?OK")
      .window(kInsertTitle)
      .expectValue("?RQU:F_REQUERIDA", "02.04.2026")
      // A calendar left without choosing keeps the date.
      .press("?Button5")
      .window("Calendario")
      .press("?Dia1")
      .press("?Cancel")
      .window(kInsertTitle)
      .expectValue("?RQU:F_SOLICITUD", "20.03.2026")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  // Reads both dates back, since the values on the screen do not prove that they reached the
  // table.
  const StoredRequisition r = stored(keyAt(kNoon));
  EXPECT_EQ(r.requested, rt::dateOf(2026, 3, 20));
  EXPECT_EQ(r.needed, rt::dateOf(2026, 4, 2));
}

// ----- The requester. -----

TEST_F(FrmRQUTest, KnownOrBlankRequesterNeedsNoLookup) {
  addConsecutive("RQU", 0, 6);
  // Stands for what an earlier lookup may have left behind; the form has to clear it even when it
  // opens no lookup itself.
  GLO::STRING = "COMPRADOR";
  rt::ScriptDisplay s;
  // The script names the insert window straight after each typed requester, so a lookup opening in
  // between would fail the run. The blank typed last is what gets saved.
  s.window(kInsertTitle)
      .type("?RQU:USUARIO", "E002")
      .window(kInsertTitle)  // no lookup window
      .expectValue("?RQU:USUARIO", "E002")
      .type("?RQU:USUARIO", "")
      .window(kInsertTitle)
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(stored(keyAt(kNoon)).requester, "");
  EXPECT_TRUE(GLO::STRING.blank()) << "the lookup offers any employee";
}

// The lookup offers any employee: a buyers-only "COMPRADOR" that an earlier lookup left in
// GLO:STRING would hide E002.
TEST_F(FrmRQUTest, UnknownRequesterOrTheLookupButtonTakesTheChosenEmployee) {
  addConsecutive("RQU", 0, 6);
  const bool byButton[] = {false, true};
  for (const bool button : byButton) {
    SCOPED_TRACE(button ? "?CallLookup" : "unknown code");
    // The two rounds are a hundredth apart and so get different keys; both requisitions stay in
    // the table.
    rt::setFixedClock(kToday, kNoon + (button ? 1 : 0));
    // Set again in each round, because the form of the round before has already changed it.
    GLO::STRING = "COMPRADOR";
    rt::ScriptDisplay s;
    s.window(kInsertTitle);
    if (button)
      s.press("?CallLookup");
    else
      s.type("?RQU:USUARIO", "E9");
    // Both ways in lead to the same lookup: E002 is located, selected and handed back to the
    // requester field, replacing the unknown E9 in the first round.
    s.window("Empleados")
        .type("?LOC:LOCALIZADOR", "E002")
        .press("?Select")
        .window(kInsertTitle)
        .expectValue("?RQU:USUARIO", "E002")
        .press("?OK");
    EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_EQ(stored(keyAt(kNoon + (button ? 1 : 0))).requester, "E002");
  }
}

TEST_F(FrmRQUTest, CancelledLookupPutsTheCursorBackOnTheRequester) {
  rt::ScriptDisplay s;
  // The unknown code stays in the field after the lookup is closed, so the user can correct it,
  // and the form can still be cancelled with it there.
  s.window(kInsertTitle)
      .type("?RQU:USUARIO", "E999")
      .window("Empleados")
      .press("?Close")
      .window(kInsertTitle)
      .expectFocus("?RQU:USUARIO")
      .expectValue("?RQU:USUARIO", "E999")
      .press("?Cancel");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

// A requester made required by the screen settings is looked up even when left blank.
TEST_F(FrmRQUTest, RequiredBlankRequesterRunsTheLookup) {
  keoserv::FieldFlags required;
  required.required = true;
  // The field setting takes effect only with the table's flag on, so both have to be written
  // before the form opens.
  ok(keoserv::setTableFlags("RQU", keoserv::TableFlags{true, false, false}));
  ok(keoserv::setFieldSetting("RQU", "?RQU:USUARIO", "", keoserv::fieldSettingText("", required)));
  rt::ScriptDisplay s;
  // The same blank passes without a lookup when the field is not required.
  s.window(kInsertTitle)
      .expectRequired("?RQU:USUARIO")
      .type("?RQU:USUARIO", "")
      .window("Empleados")
      .press("?Close")
      .window(kInsertTitle)
      .press("?Cancel");
  runForm(s, gxdata::kInsert);
  EXPECT_TRUE(s.passed()) << s.report();
}

// A requester typed that no employee has, its lookup closed, is not saved; a stored one whose
// employee has gone since saves as before while it is left alone.
TEST_F(FrmRQUTest, ATypedRequesterWithoutAnEmployeeIsNotSaved) {
  addConsecutive("RQU", 0, 6);
  RecordingDisplay s;
  // Closing the lookup does not trap the user: another field can be filled in meanwhile. The
  // unknown requester is refused at "Aceptar", with the cursor put back on it.
  s.window(kInsertTitle)
      .type("?RQU:USUARIO", "E999")
      .window("Empleados")
      .press("?Close")
      .window(kInsertTitle)
      .type("?RQU:NRO_COTIZ", "3")
      .press("?OK")
      .expectMessage("El valor \"E999\" del campo Solicitante no existe")
      .caption(kInsertTitle)
      .answer(rt::Button::Ok)
      .window(kInsertTitle)
      .expectFocus("?RQU:USUARIO")
      .press("?Cancel");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedCount(), 0);
  // The refusal must not use up a number either.
  EXPECT_EQ(lastConsecutive("RQU"), 0);

  const std::string key = keyAt(1);
  addRequisition(key, "000003");  // asked by E001
  // Removes the requester's employee behind the requisition's back. The change that follows
  // touches only the number of quotations, so the missing employee must not block it.
  ok(gxdata::FUN().sql("DELETE FROM FUN WHERE IDFUNCIONARIO = 'E001'"));
  rt::ScriptDisplay change;
  change.window(kChangeTitle).type("?RQU:NRO_COTIZ", "4").press("?OK");
  EXPECT_EQ(runForm(change, gxdata::kChange, key), gxdata::kCompleted);
  EXPECT_TRUE(change.passed()) << change.report();
  EXPECT_EQ(stored(key).quotations, 4);
  EXPECT_EQ(stored(key).requester, "E001");
}

// The warehouse typed must be one the user works in; otherwise nothing is saved.
TEST_F(FrmRQUTest, TheWarehouseMustBeOneOfTheUsersWorkplaces) {
  addConsecutive("RQU", 0, 6);
  // Gives the user a second workplace beside the "01" of the session; "03" is never added and so
  // is the refused case.
  ok(keoserv::addWorkplace("ana", "C01", "S1", "02"));
  const struct {
    const char* warehouse;
    bool saved;
  } cases[] = {{"02", true}, {"03", false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warehouse);
    // Moves the clock on by a hundredth per case, so the accepted and the refused requisition
    // would have different keys.
    rt::setFixedClock(kToday, kNoon + ++n);
    rt::ScriptDisplay s;
    s.window(kInsertTitle).type("?RQU:BODEGA", c.warehouse).press("?OK");
    if (!c.saved)
      s.expectMessage(std::string("No puede registrar requisiciones en la bodega \"") +
                      c.warehouse + "\": no es uno de sus lugares de trabajo")
          .answer(rt::Button::Ok)
          .window(kInsertTitle)
          .expectFocus("?RQU:BODEGA")
          .press("?Cancel");
    EXPECT_EQ(runForm(s, gxdata::kInsert), c.saved ? gxdata::kCompleted : gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    const StoredRequisition r = stored(keyAt(kNoon + n));
    // Looked up by the key of this very case, so a row saved in spite of the message would be
    // found.
    EXPECT_EQ(r.found, c.saved);
    if (c.saved) {
      EXPECT_EQ(r.warehouse, c.warehouse);
    }
  }
  EXPECT_EQ(storedCount(), 1);
}

// A requisition number is held once in its company and warehouse: typing one that another
// requisition of the warehouse holds is refused, and numbering skips a number typed ahead.
TEST_F(FrmRQUTest, ANumberHeldByAnotherRequisitionOfTheWarehouseIsNeverGivenTwice) {
  // Three requisitions, the third in warehouse 02. Number 000006 is therefore free in warehouse 01
  // until the change below takes it there, which in turn gives 000005 back.
  addRequisition(keyAt(1), "000004");
  addRequisition(keyAt(2), "000005");
  addRequisition(keyAt(3), "000006", {.warehouse = "02"});
  rt::ScriptDisplay change;
  change.window(kChangeTitle)
      .type("?RQU:NRO_RQU", "000004")
      .press("?OK")
      .expectMessage("Ya existe una requisición con el número 000004 en la bodega 01")
      .caption(kChangeTitle)
      .answer(rt::Button::Ok)
      .window(kChangeTitle)
      .expectFocus("?RQU:NRO_RQU")
      .type("?RQU:NRO_RQU", "000006")  // held in another warehouse only
      .press("?OK");
  EXPECT_EQ(runForm(change, gxdata::kChange, keyAt(2)), gxdata::kCompleted);
  EXPECT_TRUE(change.passed()) << change.report();
  EXPECT_EQ(stored(keyAt(2)).number, "000006");

  // The counter stands at 3: 000004 and 000006 are held in warehouse 01 now.
  addConsecutive("RQU", 3, 6);
  // From 3, the first insert skips 000004 and takes 000005; the second skips 000006 and takes
  // 000007.
  const char* expected[] = {"000005", "000007"};
  for (int i = 0; i < 2; ++i) {
    rt::setFixedClock(kToday, kNoon + i);
    rt::ScriptDisplay s;
    s.window(kInsertTitle).press("?OK");
    EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_EQ(stored(keyAt(kNoon + i)).number, expected[i]);
  }
  // The counter moves past the skipped numbers too: 3 plus two skipped and two given is 7.
  EXPECT_EQ(lastConsecutive("RQU"), 7);
}

// ----- Titles and the view request. -----

TEST_F(FrmRQUTest, ViewShowsTheRecordAndSavesNothing) {
  const std::string key = keyAt(1);
  addRequisition(key, "000005");
  rt::ScriptDisplay s;
  // Accepting a view closes it and answers as cancelled, so the caller does not take it for a
  // saved change. What was typed is dropped.
  s.window("View Record")
      .expectValue("?RQU:NRO_RQU", "000005")
      .type("?RQU:USUARIO", "E002")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kView, key), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(stored(key).requester, "E001");
}

}  // namespace
// ----- Failures of the table layer. -----

TEST_F(FrmRQUTest, ASaveUnderALockTimeoutIsToldKeepsTheFormOpenAndWritesNothing) {
  // Used by the insert case alone; without a counter the form would stop at the numbering message
  // before reaching the refused insert.
  addConsecutive("RQU", 0, 6);
  const std::string key = keyAt(1);
  addRequisition(key, "000007");
  const struct {
    const char* name;
    uint8_t request;
    db::FaultOp op;
    const char* title;
    const char* context;
  } cases[] = {
      {"insert", gxdata::kInsert, db::FaultOp::Insert, kInsertTitle,
       "Otro usuario está guardando estos datos en este momento. Espere un poco y acepte de "
       "nuevo."},
      {"change", gxdata::kChange, db::FaultOp::Update, kChangeTitle,
       "Otro usuario está guardando estos datos en este momento. Espere un poco y acepte de "
       "nuevo."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round, so its count of injected faults starts at 0 and no fault is carried
    // over to the next case.
    db::FaultPlan plan;
    plan.fail("RQU", c.op, 1, db::Code::LockTimeout);
    RecordingDisplay s;
    s.window(c.title)
        .type("?RQU:NRO_COTIZ", "5")
        .press("?OK")
        .answer(rt::Button::Ok)
        .window(c.title)
        .expectValue("?RQU:NRO_COTIZ", "5")
        .press("?Cancel");
    EXPECT_EQ(runForm(s, c.request, key), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    // Proves that the save really reached the database and was refused there, not stopped earlier
    // by a check of the form.
    EXPECT_EQ(plan.injected(), 1);
    ASSERT_EQ(s.boxes.size(), 1u);
    // Searching backwards from position 0 finds the text only at the very start, so the message
    // may go on after it.
    EXPECT_EQ(s.boxes[0].text.rfind(c.context, 0), 0u) << s.boxes[0].text;
    EXPECT_EQ(storedCount(), 1);
    // Still the two quotations the builder wrote: the 5 typed stays in the form and does not reach
    // the row. In the insert case this shows that the other requisition was not touched.
    EXPECT_EQ(stored(key).quotations, 2);
  }
}

// A requisition another user deleted while the form was open is not written back: the save is
// refused and told, and the form stays open.
TEST_F(FrmRQUTest, ARowDeletedByAnotherUserMeanwhileIsNotWrittenBack) {
  const std::string key = keyAt(1);
  addRequisition(key, "000007");
  RecordingDisplay s;
  s.window(kChangeTitle)
      .type("?RQU:NRO_COTIZ", "5")
      .expect(meanwhile([key] {
        // The other user gets a buffer of its own; deleting through the shared one would also
        // alter the record the form has open.
        gxdata::RQU_Table other;
        other.CNSRQU = key;
        // The result is dropped, but a failed removal would not pass unnoticed: the save would
        // then succeed and the checks below would fail.
        if (other.get(other.RQULLAVE0).ok()) (void)other.remove();
      }))
      .press("?OK")
      .answer(rt::Button::Ok)
      .window(kChangeTitle)
      .press("?Cancel");
  EXPECT_EQ(runForm(s, gxdata::kChange, key), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  ASSERT_EQ(s.boxes.size(), 1u);
  EXPECT_EQ(s.boxes[0].text,
            "Otro usuario cambió o borró este registro mientras usted lo tenía abierto; no se "
            "guardó. Cierre la ventana y ábralo de nuevo para ver sus datos actuales.");
  // No row at all: the refused update must not have turned into an insert that brings the
  // requisition back.
  EXPECT_EQ(storedCount(), 0);
}

}  // namespace rqutest
