// What a running window does beyond its own controls: Alt+F11 shows the procedure's
// information, Alt+F12 asks and then opens the rights definition for a user allowed to, and a
// statement the database refuses is shown by one of the two stop rules.
#include <gtest/gtest.h>

#include <string>

#include "db/fault_plan.h"
#include "db/status.h"
#include "frame_fixture.h"
#include "pavrq/core/module.h"
#include "runtime/window/keys.h"

namespace frametest {
namespace {

using pavrq::core::SqlRule;

const char* const kQuestion = "Define Seguridad en PAVRQ| para el Procedimiento :| ? ";

// It keeps the message boxes it was shown, to check their default button.
using pavrqtest::RecordingDisplay;

class EventsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    allow(kBrowseName, kAllRights);
    allow(kFormName, kAllRights);
  }
};

TEST_F(EventsTest, AltF11ShowsTheProcedureUnderItsNameWithAnUnderscore) {
  rt::ScriptDisplay s;
  s.window(kBrowseTitle)
      .alertKey(rt::kAltF11)
      .window("Información del Procedimiento")
      .expectValue("?Nombre", "pavrq_TestBrwVIA")
      .expectValue("?Procedimiento", kBrowseName)
      .expectValue("?Aplicacion", "PAVRQ")
      .expectValue("?Modulo", "PAVRQ")
      .expectValue("?Derechos", "Adicionar, Modificar, Borrar")
      .press("?Close")
      .window(kBrowseTitle)
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(EventsTest, AltF12AsksAndDoesNothingOnCancelOrForAUserNotAllowedKeo045) {
  const std::string question = kQuestion + std::string(kBrowseName);
  RecordingDisplay s;
  s.window(kBrowseTitle)
      .alertKey(rt::kAltF12)
      .expectMessage(question)
      .caption("PAVRQ VERSION 5.2 Compras")
      .icon(rt::Icon::Information)
      .buttons(rt::Button::Yes | rt::Button::Cancel)
      .answer(rt::Button::Cancel)
      .window(kBrowseTitle)
      // Yes, but the user has no rights on KEO045: no window and no message.
      .alertKey(rt::kAltF12)
      .expectMessage(question)
      .answer(rt::Button::Yes)
      .window(kBrowseTitle)
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
  ASSERT_EQ(s.boxes.size(), 2u);
  EXPECT_EQ(s.boxes[0].defaultButton, rt::Button::Cancel);
}

TEST_F(EventsTest, AltF12OnYesDefinesTheRightsOfTheWindowThatAsked) {
  allow("KEO045", keoserv::Rights{1, 1, 0, 0});
  rt::ScriptDisplay s;
  s.window(kBrowseTitle)
      .press("?Insert")
      .window(kFormTitle)
      .alertKey(rt::kAltF12)
      .expectMessage(kQuestion + std::string(kFormName))
      .answer(rt::Button::Yes)
      .window("Definición de Seguridad")
      .expectValue("?Proceso", kFormName)
      .expectRows("?Controles", {{"?VIA:VIA"}, {"?VIA:DESCRIPCION"}, {"?OK"}, {"?Cancel"}})
      .expectRows("?Campos", {{"?VIA:VIA", "VIA"}, {"?VIA:DESCRIPCION", "VIA"}})
      .press("?Cancel")
      .window(kFormTitle)
      .press("?Cancel")
      // Back in the browse after the form changed KEO:PROCESO: the browse names itself again.
      .window(kBrowseTitle)
      .alertKey(rt::kAltF12)
      .expectMessage(kQuestion + std::string(kBrowseName))
      .answer(rt::Button::Yes)
      .window("Definición de Seguridad")
      .expectValue("?Proceso", kBrowseName)
      .expectRows("?Controles", {{"?Browse:1"}, {"?Insert"}, {"?Change"}, {"?Delete"}, {"?Close"}})
      .expectRowCount("?Campos", 0)
      .press("?Cancel")
      .window(kBrowseTitle)
      .press("?Close");
  runBrowse(s);
  EXPECT_TRUE(s.passed()) << s.report();
}

// Start step 3: the window gets VCRREQUEST and the module's objects, the same toolbar each time.
TEST_F(EventsTest, TheFrameLinksTheRequestTheErrorObjectTheToolbarAndTheTranslator) {
  allow(kSqlName, kAllRights);
  for (int run = 0; run < 2; ++run) {
    rt::ScriptDisplay s;
    s.window(kSqlTitle).press("?Close");
    {
      rt::ScopedDisplay use(s);
      TestSqlVIA("SELECT * FROM VIA", SqlRule::Plain);
    }
    ASSERT_TRUE(s.passed()) << s.report();
    const frametest::LinkedObjects linked = frametest::lastLinkedObjects();
    EXPECT_EQ(linked.vcrRequest, &gxdata::VCRREQUEST);
    EXPECT_EQ(linked.errors, &pavrq::core::errors());
    EXPECT_EQ(linked.translator, &pavrq::core::translator());
    EXPECT_EQ(linked.toolbar, &pavrq::core::toolbar());
  }
}

// The stop message names the failure in Spanish whatever the table layer answered.
TEST_F(EventsTest, AStatementRefusedUnderALockTimeoutStopsWithASpanishErrorText) {
  allow(kSqlName, kAllRights);
  const std::string statement = "SELECT VIA, DESCRIPCION FROM VIA";
  db::FaultPlan plan;
  plan.fail("VIA", db::FaultOp::Sql, 1, db::Code::LockTimeout);
  const std::string tableText = std::string(db::codeName(db::Code::LockTimeout)) +
                                " (fault plan): " + db::faultOpName(db::FaultOp::Sql) + " on VIA";
  rt::ScriptDisplay s;
  s.window(kSqlTitle)
      .press("?Consultar")
      .expectStop("Tiempo de espera agotado: otro usuario tiene ocupada la tabla " + statement +
                  " " + tableText)
      .goOn()
      .window(kSqlTitle)
      .press("?Close");
  {
    rt::ScopedDisplay use(s);
    TestSqlVIA(statement, SqlRule::ClipboardCopy);
  }
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(EventsTest, ARefusedStatementStopsByItsRuleAndGoesOnWhenTheUserDoes) {
  allow(kSqlName, kAllRights);
  const std::string statement = "SELECT VIA, DESCRIPCION FROM NOVIA WHERE VIA = 'AER'";
  // The statement buffer is wider than the text: its trailing blanks are no part of it.
  const std::string buffer = statement + "      ";
  // The driver's own text for the refusal, as the procedure will get it.
  const db::Status refused = gxdata::VIA().sql(buffer);
  ASSERT_FALSE(refused.ok());
  // The error text leads in Spanish; the driver's own text ends the message.
  ASSERT_EQ(refused.code(), db::Code::SqlError);
  const std::string withCopy = "Error de SQL " + statement + " " + refused.text();

  int ended = 0;
  pavrq::core::setEndApplication([&] { ++ended; });
  struct Case {
    SqlRule rule;
    const char* stopText;  // nullptr: the table's error text alone
    bool goOn;
  };
  const Case cases[] = {
      {SqlRule::ClipboardCopy, withCopy.c_str(), true},
      {SqlRule::Plain, nullptr, true},
      {SqlRule::Plain, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.rule == SqlRule::Plain ? "plain" : "clipboard copy")
                                    << (c.goOn ? ", go on" : ", end"));
    ended = 0;
    rt::ScriptDisplay s;
    s.window(kSqlTitle).press("?Consultar").expectStop(c.stopText ? c.stopText : refused.text());
    if (c.goOn) {
      s.goOn().window(kSqlTitle).expectValue("?Estado", "Continúa").press("?Close");
    } else {
      s.end();
    }
    if (c.rule == SqlRule::ClipboardCopy) s.expectClipboard(statement);
    {
      rt::ScopedDisplay use(s);
      TestSqlVIA(buffer, c.rule);
    }
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_EQ(ended, c.goOn ? 0 : 1);
    if (c.rule == SqlRule::Plain) {
      EXPECT_EQ(s.clipboard(), "") << "nothing is copied";
    }
  }
  pavrq::core::setEndApplication([] { ADD_FAILURE() << "the application was ended"; });
}

}  // namespace
}  // namespace frametest
