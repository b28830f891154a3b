// The form under each request, on a fresh database: priming, required fields, a write the
// database refuses, restoring on cancel, view mode and the delete confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "classlib/error_object.h"
#include "classlib/form_manager.h"
#include "db/fault_plan.h"
#include "item_table.h"
#include "runtime/window/script_display.h"
#include "support/test_database.h"

namespace {

using classlib::Level;
using cltest::Item;
using rt::Binding;
using rt::Control;
namespace request = classlib::request;
namespace response = classlib::response;

// Each test fills or reads the shared record, queues a whole user session on a ScriptDisplay, then
// runs an ItemForm bound to that same record. The script has to be complete before the run,
// because form.run() plays it and returns only the response. Tests then compare three results: the
// response, the record buffer, and the stored row read back through a separate Item. Table-driven
// tests empty CLITEM at the start of each case, since all their cases share one database.
const char* const kTitle = "Registro de Items";

class ItemForm : public classlib::FormManager {
 public:
  // The entries bind straight to the fields of the caller's record, so typing changes that record
  // and it must outlive the form. GRUPO gets no control, which lets a test see whether a field
  // absent from the window is saved.
  ItemForm(Item& item, uint8_t req) : FormManager(kTitle, item), item_(item) {
    window_.add(Control::prompt("?ITM:CODE:Prompt", "Código :"));
    window_.at(window_.add(Control::entry("?ITM:CODE", "@s10", Binding::of(item.CODE)))).required =
        true;
    window_.add(Control::prompt("?ITM:NAME:Prompt", "Nombre :"));
    window_.at(window_.add(Control::entry("?ITM:NAME", "@s40", Binding::of(item.NAME)))).required =
        true;
    window_.add(Control::prompt("?ITM:VALOR:Prompt", "Valor :"));
    window_.add(Control::entry("?ITM:VALOR", "@n10.2", Binding::of(item.VALOR)));
    window_.add(Control::button("?OK", "Aceptar"));
    window_.add(Control::button("?Cancel", "Cancelar"));
    setRequest(req);
  }
  // 7.5 reaches the window as "7.50" through the @n10.2 picture, while 3 goes to the field that
  // has no control.
  Level primeFields() override {
    item_.VALOR = 7.5;
    item_.GRUPO = 3;
    return Level::Benign;
  }
  // Always answers kCompleted, so a kCancelled from run(1, ...) can only come from the base class,
  // and childCalls shows whether the call got this far.
  uint8_t callChild(int, uint8_t) override {
    ++childCalls;
    return response::kCompleted;
  }
  int childCalls = 0;

 private:
  Item& item_;
};

// GoogleTest builds a new fixture for each test. The database is declared before the record, so it
// is constructed first and destroyed last.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema({&cltest::itemDecl()}).ok());
  }
  // Works through the shared record, which still holds the new row afterwards. Clearing it first
  // keeps VALOR and GRUPO of an earlier case out of the row.
  void store(const char* code, const char* name) {
    item.clear();
    item.CODE = code;
    item.NAME = name;
    ASSERT_TRUE(item.insert().ok()) << item.lastStatus().text();
  }
  // The stored row's name; "" when there is no row with the code.
  std::string storedName(const char* code) {
    // A separate record does the reading, so the shared buffer stays as the form left it and can
    // still be checked.
    Item probe;
    probe.CODE = code;
    return probe.get(probe.ITMLLAVE).ok() ? probe.NAME.str() : "";
  }
  // The form is built from the record as it stands, so a change, view or delete needs the row read
  // beforehand. The caller owns the script and can ask for passed() and report() after the form is
  // gone.
  uint8_t runForm(uint8_t req, rt::ScriptDisplay& s) {
    ItemForm form(item, req);
    form.errors = &errors;
    rt::ScopedDisplay use(s);
    return form.run();
  }

  testsupport::TestDatabase tdb;
  Item item;
  classlib::ErrorObject errors;
};

TEST_F(FormTest, InsertPrimesRefusesAMissingRequiredFieldAndSaves) {
  item.NAME = "left over";  // the form starts from a cleared record
  rt::ScriptDisplay s;
  // The first OK has a code but a blank name, so it is refused and focus moves to the name; the
  // second OK saves. The "7.50" and the empty name show that priming ran on a cleared record.
  s.window(kTitle)
      .expectValue("?ITM:VALOR", "7.50")
      .expectValue("?ITM:NAME", "")
      .type("?ITM:CODE", "A1")
      .press("?OK")
      .expectMessage("El campo Nombre es requerido")
      .caption(kTitle)
      .icon(rt::Icon::Exclamation)
      .answer(rt::Button::Ok)
      .expectFocus("?ITM:NAME")
      .type("?ITM:NAME", "Tornillo")
      .press("?OK");
  EXPECT_EQ(runForm(request::kInsert, s), response::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  // Reading into a fresh record proves the values came from the table and not from the form's
  // buffer.
  Item saved;
  saved.CODE = "A1";
  ASSERT_TRUE(saved.get(saved.ITMLLAVE).ok());
  EXPECT_EQ(saved.NAME.str(), "Tornillo");
  EXPECT_DOUBLE_EQ(saved.VALOR, 7.5);
  EXPECT_EQ(saved.GRUPO, 3) << "primed fields the window does not show are saved too";
}

TEST_F(FormTest, AValueThatDoesNotParseIsNamedAndKeepsTheFormOpen) {
  rt::ScriptDisplay s;
  // Both required fields are filled, so the only thing left to refuse is "doce" in a numeric
  // entry. Once "12" replaces it, the same form saves.
  s.type("?ITM:CODE", "A2")
      .type("?ITM:NAME", "Tuerca")
      .type("?ITM:VALOR", "doce")
      .press("?OK")
      .expectMessage(
          "El valor del campo Valor no es válido. Escriba un número, por ejemplo "
          "1,234.50")
      .answer(rt::Button::Ok)
      .expectFocus("?ITM:VALOR")
      .type("?ITM:VALOR", "12")
      .press("?OK");
  EXPECT_EQ(runForm(request::kInsert, s), response::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedName("A2"), "Tuerca");
}

// A save the database refuses is told in the user's words under the window's title, never with
// the statement or the driver's text (those stay in the error status); the form keeps its data.
TEST_F(FormTest, ARefusedSaveIsToldInSpanishAndTheFormKeepsItsData) {
  // The script still expects kTitle as the message caption, so this procedure name must not show
  // up there.
  errors.setProcedureName("pavrq:FrmItem");
  // Builds a script step that acts as a second user: it loads A1 into its own record and changes
  // or removes it while the form is open. The returned lambda copies f because it runs after this
  // call has ended, and the empty string it returns reports no failure.
  auto another = [](std::function<void(Item&)> f) {
    return [f](rt::Window&) {
      Item other;
      other.CODE = "A1";
      if (other.get(other.ITMLLAVE).ok()) f(other);
      return std::string();
    };
  };
  const char* const kGone =
      "Otro usuario cambió o borró este registro mientras usted lo tenía abierto; no se guardó. "
      "Cierre la ventana y ábralo de nuevo para ver sus datos actuales.";
  struct Case {
    const char* name;
    uint8_t request;
    // Unused when code is Ok, since no fault is planned then and the refusal comes from the table
    // itself.
    db::FaultOp op;  // with `code`, a failure the fault plan makes
    db::Code code;
    std::function<std::string(rt::Window&)> meanwhile;
    const char* message;
    const char* focus;
    // Differs from code when no fault is planned: the duplicate case has code Ok but records
    // DuplicateKey.
    db::Code recorded;
  };
  const Case cases[] = {
      {"duplicate key", request::kInsert, db::FaultOp::Any, db::Code::Ok, nullptr,
       "Ya existe un registro con Código A1. Escriba otro valor.", "?ITM:CODE",
       db::Code::DuplicateKey},
      {"lock timeout", request::kInsert, db::FaultOp::Insert, db::Code::LockTimeout, nullptr,
       "Otro usuario está guardando estos datos en este momento. Espere un poco y acepte de "
       "nuevo.",
       nullptr, db::Code::LockTimeout},
      {"SQL error", request::kChange, db::FaultOp::Update, db::Code::SqlError, nullptr,
       "No se pudo guardar el registro (Error de SQL).", nullptr, db::Code::SqlError},
      {"changed meanwhile", request::kChange, db::FaultOp::Any, db::Code::Ok, another([](Item& o) {
         // A1 still exists after this update, yet the form's own save is expected to end as
         // NotFound, just as when the row was deleted.
         o.NAME = "Otro";
         (void)o.update();
       }),
       kGone, nullptr, db::Code::NotFound},
      {"deleted meanwhile", request::kChange, db::FaultOp::Any, db::Code::Ok,
       another([](Item& o) { (void)o.remove(); }), kGone, nullptr, db::Code::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db::exec("DELETE FROM CLITEM").ok());
    store("A1", "Original");
    // Without this, last() could report the refusal of the previous case.
    errors.status().clear();
    db::FaultPlan plan;
    // Planned only after store(), so a fault on Insert hits the form's save and not the row the
    // case starts from.
    if (c.code != db::Code::Ok) plan.fail("CLITEM", c.op, 1, c.code);
    rt::ScriptDisplay s;
    if (c.request == request::kChange) {
      item.CODE = "A1";
      ASSERT_TRUE(item.get(item.ITMLLAVE).ok());
    } else {
      // An insert starts from a cleared record, so the code has to be typed. Using A1 again is
      // what collides with the stored row in the duplicate case.
      s.type("?ITM:CODE", "A1");
    }
    s.type("?ITM:NAME", "Copia");
    // Queued after the typing and before OK, so the other user's write falls between the form's
    // read and its save.
    if (c.meanwhile) s.expect(c.meanwhile);
    s.press("?OK").expectMessage(c.message).caption(kTitle).icon(rt::Icon::Exclamation);
    // Finding the window and "Copia" again after the message shows that the form stayed open with
    // what was typed.
    s.answer(rt::Button::Ok).window(kTitle).expectValue("?ITM:NAME", "Copia");
    if (c.focus) s.expectFocus(c.focus);
    // No case ever saves, so Cancel is what ends the form and kCancelled is expected throughout.
    s.press("?Cancel");
    EXPECT_EQ(runForm(c.request, s), response::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    // The row that remains depends on the case: "Original", "Otro" or none at all, so the check is
    // only that the typed name was not written.
    EXPECT_NE(storedName("A1"), "Copia");
    EXPECT_EQ(errors.status().last().code, static_cast<int>(c.recorded))
        << "the error status keeps what the table layer answered";
  }
}

TEST_F(FormTest, ChangeWritesOnOkAndPutsTheRecordBackOtherwise) {
  struct Case {
    const char* name;
    // The one step that differs between cases; it is added to the script after "Cambiado" has been
    // typed.
    std::function<void(rt::ScriptDisplay&)> end;
    uint8_t response;
    const char* bufferName;
    const char* storedName;
  };
  const Case cases[] = {
      {"ok", [](rt::ScriptDisplay& s) { s.press("?OK"); }, response::kCompleted, "Cambiado",
       "Cambiado"},
      {"cancel", [](rt::ScriptDisplay& s) { s.press("?Cancel"); }, response::kCancelled, "Original",
       "Original"},
      {"close", [](rt::ScriptDisplay& s) { s.closeWindow(); }, response::kCancelled, "Original",
       "Original"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db::exec("DELETE FROM CLITEM").ok());
    store("B1", "Original");
    item.CODE = "B1";
    ASSERT_TRUE(item.get(item.ITMLLAVE).ok());
    rt::ScriptDisplay s;
    s.expectValue("?ITM:NAME", "Original").type("?ITM:NAME", "Cambiado");
    c.end(s);
    EXPECT_EQ(runForm(request::kChange, s), c.response);
    EXPECT_TRUE(s.passed()) << s.report();
    // On cancel or close the buffer must go back from "Cambiado" to "Original", because the caller
    // goes on using this record after the form ends.
    EXPECT_EQ(item.NAME.str(), c.bufferName);
    EXPECT_EQ(storedName("B1"), c.storedName);
  }
}

TEST_F(FormTest, ViewSavesNothingAndRefusesChildCalls) {
  store("C1", "Visto");
  item.CODE = "C1";
  ASSERT_TRUE(item.get(item.ITMLLAVE).ok());
  rt::ScriptDisplay s;
  // OK is pressed after typing, yet the expected response is kCancelled, so a caller never takes a
  // view for a completed change.
  s.window("View Record").type("?ITM:NAME", "Otro").press("?OK");
  EXPECT_EQ(runForm(request::kView, s), response::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedName("C1"), "Visto");
  EXPECT_EQ(item.NAME.str(), "Visto");

  // Both forms share the record and differ only in their request, so the different outcomes of
  // run(1, ...) come from view mode alone.
  ItemForm view(item, request::kView), change(item, request::kChange);
  EXPECT_TRUE(view.viewOnly());
  EXPECT_EQ(view.run(1, request::kSelect), response::kCancelled);
  EXPECT_EQ(view.childCalls, 0);
  EXPECT_EQ(change.run(1, request::kSelect), response::kCompleted);
  EXPECT_EQ(change.childCalls, 1);
}

TEST_F(FormTest, DeleteAsksFirstAndNeverShowsTheForm) {
  struct Case {
    const char* name;
    bool scripted;  // false: no display, so the box takes its default answer
    // Read only when scripted is true; None just fills the place in the default case.
    rt::Button answer;
    uint8_t response;
    bool rowLeft;
  };
  const Case cases[] = {
      {"yes", true, rt::Button::Yes, response::kCompleted, false},
      {"no", true, rt::Button::No, response::kCancelled, true},
      {"default", false, rt::Button::None, response::kCancelled, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db::exec("DELETE FROM CLITEM").ok());
    store("D1", "Borrable");
    item.CODE = "D1";
    ASSERT_TRUE(item.get(item.ITMLLAVE).ok());
    uint8_t answer = 0;
    if (c.scripted) {
      rt::ScriptDisplay s;
      s.expectMessage("¿Confirma que desea borrar este registro?")
          .caption("Borrar")
          .icon(rt::Icon::Question)
          .buttons(rt::Button::Yes | rt::Button::No)
          .answer(c.answer);
      answer = runForm(request::kDelete, s);
      EXPECT_TRUE(s.passed()) << s.report();
      // The transcript must hold no line with "opened", which shows that the question came up
      // without the form's window.
      for (const std::string& line : s.transcript())
        EXPECT_EQ(line.find("opened"), std::string::npos) << line;
    } else {
      ItemForm form(item, request::kDelete);
      answer = form.run();
    }
    EXPECT_EQ(answer, c.response);
    // The row was stored with a name, so an empty result here can only mean that it was deleted.
    EXPECT_EQ(storedName("D1").empty(), !c.rowLeft);
  }
}

}  // namespace
