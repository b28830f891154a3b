// ScriptDisplay driving small hand-written procedures: a form with an entry, a number, a check
// box, a drop list, a list and buttons; a browse that calls the form; a window that records its
// events; and a window-less routine that stops and uses the clipboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/text.h"
#include "runtime/window/display.h"
#include "runtime/window/keys.h"
#include "runtime/window/script_display.h"
#include "runtime/window/window.h"

namespace {

using rt::Binding;
using rt::Button;
using rt::Control;
using rt::ControlId;
using rt::EventKind;
using rt::Icon;

// The title is also how scripts recognise the form and how failures and transcripts name it.
const char* const kForm = "Registro de Requisición";

// Input and output of the form in one record. The controls are bound to its fields, so values
// typed by a script land here, and the tests read pickedRow and saved to learn what the procedure
// did.
struct Requisition {
  rt::Text<10> usuario = "E000";
  double cantidad = 0;
  rt::Text<1> cargod;
  rt::Text<1> tipo = "S";
  bool hasItems = false;  // the kind cannot change then
  int pickedRow = 0;
  bool saved = false;
};

// Builds the form and then handles events until the window is closed. A bound field already holds
// the typed value when its Accepted event arrives, so the handlers read r and not the screen.
// Closing with 1 follows a confirmed save, and 2 means the form was left without one.
void FrmDemo(Requisition& r) {
  rt::Window w(kForm);
  w.add(Control::prompt("?RQU:USUARIO:Prompt", "Usuario :"));
  const ControlId usuario = w.add(
      Control::entry("?RQU:USUARIO", "@s10", Binding::of(r.usuario)).withTip("Quien solicita"));
  w.add(Control::entry("?RQUI:Q_SOLICITADA", "@n12.2", Binding::of(r.cantidad)));
  const ControlId cargod =
      w.add(Control::check("?RQU:CARGOD", "Cargo Directo ?", Binding::of(r.cargod)));
  // Each entry pairs the text shown with the value stored: "Activo Fijo" puts "A" into tipo, and
  // the initial "S" shows as "Stock".
  w.add(Control::dropList("?RQU:TIPO_REQ", {{"Activo Fijo", "A"}, {"Stock", "S"}},
                          Binding::of(r.tipo)));
  w.add(Control::entry("?RQU:NRO_COTIZ", "@n1", {}));
  // The third column has width 0, so its key is carried in the rows but not shown, and row checks
  // must not list it.
  const ControlId browse = w.add(Control::listBox(
      "?Browse:1", {rt::column("Item", "@s4", 4), rt::column("Descripción", "@s20", 20),
                    rt::column("Clave", "@s10", 0)}));
  w.at(browse).list.rows = {{{"0001", "Tornillo", "K1"}, 1}, {{"0002", "Tuerca", "K2"}, 2}};
  const ControlId ok = w.add(Control::button("?OK", "Aceptar"));
  const ControlId cancel = w.add(Control::button("?Cancel", "Cancelar"));
  // Stays hidden until the check box is ticked; the handler below ties its visibility to the
  // stored "1".
  w.hide("?RQU:NRO_COTIZ");
  if (r.hasItems) w.disable("?RQU:TIPO_REQ");
  w.alert(rt::kAltF12);

  while (!w.closed()) {
    const rt::Event e = rt::display().nextEvent(w);
    switch (e.kind) {
      case EventKind::Accepted:
        // A blank user is valid for the entry itself, so the focus has already moved on when this
        // runs. After the message the procedure has to bring it back.
        if (e.control == usuario && r.usuario.blank()) {
          rt::message("Debe indicar el usuario", "Atencion", Icon::Exclamation);
          w.select(usuario);
        } else if (e.control == cargod) {
          w.setVisible("?RQU:NRO_COTIZ", r.cargod == "1");
        } else if (e.control == ok) {
          const std::string ask = "Grabar la requisición " + std::string(r.usuario.clipped()) + "?";
          // An answer other than Yes leaves the window open and the loop goes on waiting, so a
          // script must still close the form after answering No.
          if (rt::message(ask, "Confirmar", Icon::Question, Button::Yes | Button::No,
                          Button::Yes) == Button::Yes) {
            r.saved = true;
            w.close(1);
          }
        } else if (e.control == cancel) {
          w.close(2);
        }
        break;
      case EventKind::NewSelection:
        if (e.control == browse) r.pickedRow = e.row;
        break;
      case EventKind::MouseRelease:
        // Row 0 is the header. The mark is added to the text already there, so "Descripción"
        // becomes "Descripción[+]" and a second click would add another.
        if (e.control == browse && e.row == 0)
          w.at(browse).list.setHeaderText(e.column, w.at(browse).list.headerText(e.column) + "[+]");
        break;
      case EventKind::AlertKey:
        // The answer is ignored: this message exists to be seen and dismissed, and the form
        // continues unchanged.
        if (e.key == rt::kAltF12)
          rt::message("Define Seguridad en PAVRQ| para el Procedimiento :| ? pavrq:FrmDemo",
                      "PAVRQ VERSION 1", Icon::Information, Button::Yes | Button::Cancel,
                      Button::Cancel);
        break;
      // Treated as Cancel, which lets a display end the procedure by asking the window to close.
      case EventKind::CloseWindow:
        w.close(2);
        break;
      default:
        break;
    }
  }
}

// A browse that inserts through the form: the form's window nests inside this one.
void BrwDemo(Requisition& r) {
  rt::Window w("Requisiciones");
  const ControlId browse = w.add(Control::listBox("?Browse:1", {rt::column("Nro", "@s4", 4)}));
  w.at(browse).list.rows = {{{"0001"}, 1}};
  const ControlId insert = w.add(Control::button("?Insert:3", "&Insertar"));
  w.add(Control::button("?Close", "Salir"));
  while (!w.closed()) {
    const rt::Event e = rt::display().nextEvent(w);
    // Accepting a control other than the insert button closes the browse; besides the list that
    // leaves ?Close.
    if (e.kind == EventKind::CloseWindow || (e.kind == EventKind::Accepted && e.control != insert))
      w.close(2);
    if (e.kind == EventKind::Accepted && e.control == insert) {
      // Runs the form's whole event loop before returning, so this window gets no events
      // meanwhile. The new row is added after the form has gone, with the user as its text, and
      // just when the form saved.
      FrmDemo(r);
      if (r.saved) w.at(browse).list.rows.push_back({{std::string(r.usuario.clipped())}, 2});
    }
  }
}

TEST(ScriptDisplay, TypingCheckingAndPressingDriveTheProcedure) {
  Requisition r;
  rt::ScriptDisplay s;
  // These calls record steps and check nothing yet. The steps are played later, while the
  // procedure runs and asks the display for events and answers. The caption, icon and button calls
  // refine the message expected just before them.
  s.window(kForm)
      .expectValue("?RQU:USUARIO", "E000")
      .expectTip("?RQU:USUARIO", "Quien solicita")
      .expectHidden("?RQU:NRO_COTIZ")
      .expectEnabled("?RQU:TIPO_REQ")
      .expectValue("?RQU:TIPO_REQ", "Stock")
      .type("?RQU:USUARIO", "E001")
      .type("?RQUI:Q_SOLICITADA", "1234.5")
      .expectValue("?RQUI:Q_SOLICITADA", "1,234.50")
      .check("?RQU:CARGOD")
      .expectHidden("?RQU:NRO_COTIZ", false)
      .type("?RQU:TIPO_REQ", "Activo Fijo")
      .pickRow("?Browse:1", 2)
      .expectSelected("?Browse:1", 2)
      .press("?OK")
      .expectMessage("Grabar la requisición E001?")
      .caption("Confirmar")
      .icon(Icon::Question)
      .buttons(Button::Yes | Button::No)
      .answer(Button::Yes);
  {
    // Installs the script as the current display for the inner block, which is how the procedure
    // reaches it without receiving it as a parameter.
    rt::ScopedDisplay use(s);
    FrmDemo(r);
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(r.usuario, "E001");
  EXPECT_EQ(r.cantidad, 1234.5);
  EXPECT_EQ(r.cargod, "1");
  // The variable holds the entry's stored value, although the script chose it by the text shown.
  EXPECT_EQ(r.tipo, "A");
  EXPECT_EQ(r.pickedRow, 2);
  EXPECT_TRUE(r.saved);
}

TEST(ScriptDisplay, RefusedValuesKeepTheFocus) {
  Requisition r;
  // A starting value other than 0 separates a refused entry, which would keep 3, from one read as
  // a blank number.
  r.cantidad = 3;
  rt::ScriptDisplay s;
  s.type("?RQUI:Q_SOLICITADA", "tres")  // does not parse: no event, the focus stays
      .expectFocus("?RQUI:Q_SOLICITADA")
      .expectValue("?RQUI:Q_SOLICITADA", "tres")
      .type("?RQUI:Q_SOLICITADA", "4")
      .expectFocus("?RQU:CARGOD")  // accepted: the focus moves on
      .type("?RQU:USUARIO", "")    // the procedure refuses a blank user itself
      .expectMessage("Debe indicar el usuario")
      .icon(Icon::Exclamation)
      .answer(Button::Ok)
      .expectFocus("?RQU:USUARIO")
      .press("?Cancel");
  {
    rt::ScopedDisplay use(s);
    FrmDemo(r);
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(r.cantidad, 4);
  EXPECT_FALSE(r.saved);
  // A refused entry does not fail the script, but the report still tells of it, so a reader can
  // see why the focus stayed.
  EXPECT_NE(s.report().find("type ?RQUI:Q_SOLICITADA \"tres\" refused"), std::string::npos);
}

TEST(ScriptDisplay, FailuresNameTheStepTheWindowAndWhatDiffersAndTheProcedureUnwinds) {
  // Each row holds a script that must fail and the exact failure text. The flag comes last with a
  // default, so just the rows that need the disabled drop list give it.
  struct Case {
    const char* name;
    std::function<void(rt::ScriptDisplay&)> script;
    std::string failure;
    bool hasItems = false;
  };
  // The part shared by failures that happen while the form waits; the step before it and the
  // difference after it vary.
  const std::string in = " in [Registro de Requisición]: ";
  const Case cases[] = {
      {"value", [](auto& s) { s.window(kForm).expectValue("?RQU:USUARIO", "E999").press("?OK"); },
       "step 2 (expectValue ?RQU:USUARIO \"E999\")" + in +
           "expected value \"E999\", shown \"E000\""},
      {"window", [](auto& s) { s.window("Requisiciones"); },
       "step 1 (window \"Requisiciones\")" + in +
           "expected window \"Requisiciones\", the window that waits is \"Registro de "
           "Requisición\""},
      {"hidden", [](auto& s) { s.type("?RQU:NRO_COTIZ", "2"); },
       "step 1 (type ?RQU:NRO_COTIZ \"2\")" + in + "?RQU:NRO_COTIZ is hidden"},
      {"disabled", [](auto& s) { s.type("?RQU:TIPO_REQ", "Stock"); },
       "step 1 (type ?RQU:TIPO_REQ \"Stock\")" + in + "?RQU:TIPO_REQ is disabled", true},
      {"enabled", [](auto& s) { s.expectEnabled("?RQU:TIPO_REQ").closeWindow(); },
       "step 1 (expectEnabled ?RQU:TIPO_REQ)" + in + "?RQU:TIPO_REQ is disabled", true},
      {"missing", [](auto& s) { s.press("?Button11"); },
       "step 1 (press ?Button11)" + in + "no control ?Button11"},
      {"entry", [](auto& s) { s.type("?RQU:TIPO_REQ", "Servicio"); },
       "step 1 (type ?RQU:TIPO_REQ \"Servicio\")" + in +
           "\"Servicio\" is not an entry of ?RQU:TIPO_REQ (\"Activo Fijo\", \"Stock\")"},
      {"unexpected message", [](auto& s) { s.press("?OK").closeWindow(); },
       "step 2 (closeWindow)" + in +
           "the procedure shows message \"Grabar la requisición E000?\" caption \"Confirmar\" "
           "instead"},
      {"caption",
       [](auto& s) {
         // The text matches and the caption does not, so just the caption is reported. It is step
         // 2 because caption() belongs to the expectMessage step and does not count as one of its
         // own.
         s.press("?OK")
             .expectMessage("Grabar la requisición E000?")
             .caption("Guardar")
             .answer(Button::Yes);
       },
       "step 2 (expectMessage \"Grabar la requisición E000?\" caption \"Guardar\")" + in +
           "expected caption \"Guardar\", shown \"Confirmar\""},
      {"answer not offered", [](auto& s) { s.press("?OK").answer(Button::Ok); },
       "step 2 (answer Ok)" + in + "the message offers Yes|No"},
      {"no message",
       [](auto& s) { s.type("?RQU:USUARIO", "E1").expectMessage("x").answer(Button::Ok); },
       "step 2 (expectMessage \"x\")" + in + "no message is shown: the procedure waits for input"},
      {"rows",
       [](auto& s) {
         // The counts agree and row 1 matches, so the failure must point at row 2 and print both
         // versions of it.
         s.expectRows("?Browse:1", {{"0001", "Tornillo"}, {"0002", "Tornillos"}});
       },
       "step 1 (expectRows ?Browse:1 (2 rows))" + in +
           "row 2: expected [\"0002\", \"Tornillos\"], shown [\"0002\", \"Tuerca\"]"},
      {"row count", [](auto& s) { s.expectRows("?Browse:1", {{"0001"}}); },
       "step 1 (expectRows ?Browse:1 (1 rows))" + in + "expected 1 rows, shown 2"},
      {"custom", [](auto& s) { s.expect([](rt::Window&) { return std::string("sin items"); }); },
       "step 1 (expect)" + in + "sin items"},
      {"alert key", [](auto& s) { s.alertKey(rt::kAltF11); },
       "step 1 (alertKey 1146)" + in + "key 1146 is not an alert key here"},
      {"script ends early", [](auto& s) { s.window(kForm); },
       "the procedure waits in [Registro de Requisición] but the script has no more steps"},
      {"left over",
       [](auto& s) {
         // No leaves the form open after step 2 and step 3 closes it, so the fourth step finds no
         // window to play in and is reported as never reached.
         s.press("?OK").answer(Button::No).press("?Cancel").type("?RQU:USUARIO", "E2");
       },
       "step 4 never reached: type ?RQU:USUARIO \"E2\""},
      {"script error", [](auto& s) { s.press("?OK").caption("x"); },
       "script error: caption() must follow expectMessage()"},
  };
  for (const Case& c : cases) {
    Requisition r;
    // Must be set before the form is built, because the drop list is disabled once, during the
    // setup.
    r.hasItems = c.hasItems;
    rt::ScriptDisplay s;
    c.script(s);
    {
      rt::ScopedDisplay use(s);
      FrmDemo(r);  // returns: every wait after the failure closes or cancels
    }
    EXPECT_FALSE(s.passed()) << c.name;
    EXPECT_EQ(s.failure(), c.failure) << c.name;
    // A failed script must not save, even when a Yes was scripted after the failing point, as in
    // the caption case.
    EXPECT_FALSE(r.saved) << c.name;
  }
}

TEST(ScriptDisplay, TranscriptShowsWhatWasSeenAndDone) {
  Requisition r;
  rt::ScriptDisplay s;
  // The alert key brings up a message whose answer the form ignores, so the script can go on to
  // press ?OK as if nothing had happened.
  s.type("?RQU:USUARIO", "E001")
      .alertKey(rt::kAltF12)
      .answer(Button::Cancel)
      .press("?OK")
      .answer(Button::Yes);
  {
    rt::ScopedDisplay use(s);
    FrmDemo(r);
  }
  ASSERT_TRUE(s.passed()) << s.report();
  // Lines about a window start with its title in brackets, and messages stand without it, followed
  // by the answer given. The vertical bars inside the message text are kept as they are.
  const std::vector<std::string> expected = {
      "[Registro de Requisición] opened",
      "[Registro de Requisición] type ?RQU:USUARIO \"E001\"",
      "[Registro de Requisición] alertKey 1147",
      "message \"Define Seguridad en PAVRQ| para el Procedimiento :| ? pavrq:FrmDemo\" caption "
      "\"PAVRQ VERSION 1\" -> Cancel",
      "[Registro de Requisición] press ?OK",
      "message \"Grabar la requisición E001?\" caption \"Confirmar\" -> Yes",
      "[Registro de Requisición] closed",
  };
  EXPECT_EQ(s.transcript(), expected);
}

TEST(ScriptDisplay, TheInnermostWindowWaitsAndAnswersMessages) {
  Requisition r;
  rt::ScriptDisplay s;
  // Pressing ?Insert:3 makes the browse call the form, so the next waiting window is the form.
  // Once the save is confirmed the form closes and the browse waits again with two rows: the one
  // it started with and the one for E001.
  s.window("Requisiciones")
      .press("?Insert:3")
      .window(kForm)
      .type("?RQU:USUARIO", "E001")
      .press("?OK")
      .expectValue("?RQU:USUARIO", "E001")  // checked against the form, under the message
      .expectMessage("Grabar la requisición E001?")
      .answer(Button::Yes)
      .window("Requisiciones")
      .expectRows("?Browse:1", {{"0001"}, {"E001"}})
      .closeWindow();
  {
    rt::ScopedDisplay use(s);
    BrwDemo(r);
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_TRUE(r.saved);
}

TEST(ScriptDisplay, ListRowsCompareTheShownColumnsAndHeadersRead) {
  Requisition r;
  rt::ScriptDisplay s;
  // An expected row may be shorter than the shown one: {"0001"} passes although the list also
  // shows "Tornillo". The number of rows, in contrast, must agree.
  s.expectRows("?Browse:1", {{"0001"}, {"0002", "Tuerca"}})  // the hidden key is not shown
      .expectRowCount("?Browse:1", 2)
      .expectHeader("?Browse:1", 2, "Descripción")
      .headerClick("?Browse:1", 2)
      .expectHeader("?Browse:1", 2, "Descripción[+]")
      .expectSelected("?Browse:1", 0)
      .closeWindow();
  {
    rt::ScopedDisplay use(s);
    FrmDemo(r);
  }
  EXPECT_TRUE(s.passed()) << s.report();
}

// Runs a window that records every event it gets until it is asked to close.
std::vector<std::string> recordEvents(rt::ScriptDisplay& s, int alertedKey) {
  std::vector<std::string> seen;
  rt::Window w("Eventos");
  // Sheet, list and region give the script a target for tab, header, cell and plain mouse steps.
  const ControlId sheet = w.add(Control::sheet("?Sheet1"));
  w.add(Control::tab("?Tab:1", "Uno"), sheet);
  w.add(Control::tab("?Tab:2", "Dos"), sheet);
  const ControlId list =
      w.add(Control::listBox("?Browse:1", {rt::column("A", "@s2", 2), rt::column("B", "@s2", 2),
                                           rt::column("C", "@s2", 2)}));
  w.at(list).list.rows = {{{"a1", "b1", "c1"}, 1}, {{"a2", "b2", "c2"}, 2}};
  w.add(Control::region("?Region", {0, 0, 10, 1}));
  w.setTimer(100);
  // Zero means that no key is alerted on the window.
  if (alertedKey) w.alert(alertedKey);
  rt::ScopedDisplay use(s);
  while (!w.closed()) {
    const rt::Event e = rt::display().nextEvent(w);
    // Builds one line per event: the kind, the control if there is one, then key, row and column,
    // and the zone. Parts that are zero are left out, except that a row or a column alone prints
    // both, as in "0,3" for a click on the third header.
    std::string line(rt::eventKindName(e.kind));
    if (const Control* c = w.get(e.control)) line += " " + c->use;
    if (e.key) line += " key " + std::to_string(e.key);
    if (e.row || e.column) line += " " + std::to_string(e.row) + "," + std::to_string(e.column);
    if (e.zone == rt::Zone::Header) line += " header";
    if (e.zone == rt::Zone::Data) line += " data";
    if (e.zone == rt::Zone::ResizeBorder) line += " border";
    seen.push_back(line);
    // Nothing else closes the window, so a script for it has to end by closing it.
    if (e.kind == EventKind::CloseWindow) w.close();
  }
  return seen;
}

TEST(ScriptDisplay, MouseKeyAndTimerStepsDeliverTheirEventsInOrder) {
  rt::ScriptDisplay s;
  // A click with Ctrl is the alerted key here, so the press is preceded by BeforeAlertKey and
  // AlertKey. headerClick also releases the button, while the mouseDown steps after it deliver no
  // release.
  s.headerClick("?Browse:1", 3, rt::Mod::Ctrl)
      .mouseDown("?Browse:1", 0, 2, rt::Mod::Ctrl, rt::Zone::ResizeBorder)
      .mouseLeave("?Browse:1")
      .mouseEnter("?Browse:1", 0, 2)
      .expect([](rt::Window& w) {
        // The list keeps where the button went down even after the mouse left and came back. An
        // empty text means the check holds; other text becomes the failure.
        const rt::ListModel& l = w.find("?Browse:1")->list;
        return l.pressedRow == 0 && l.pressedColumn == 2 && l.pressedZone == rt::Zone::ResizeBorder
                   ? ""
                   : "the list did not record the press";
      })
      .mouseDown("?Browse:1", 2, 1)  // a plain click is not alerted: it moves the highlight
      .expectSelected("?Browse:1", 2)
      .mouseMove("?Region", 0, 0)
      .selectTab("?Tab:2")
      .tick()
      .focus("?Browse:1")
      .closeWindow();
  const std::vector<std::string> seen = recordEvents(s, rt::kCtrlMouseLeft);
  EXPECT_TRUE(s.passed()) << s.report();
  // The plain click brings no alert events, and its NewSelection arrives before the MousePress.
  // Changing the tab is reported on the sheet, not on the tab that was chosen.
  const std::vector<std::string> expected = {
      "OpenWindow",
      "BeforeAlertKey ?Browse:1 key 513 0,3 header",
      "AlertKey ?Browse:1 key 513 0,3 header",
      "MousePress ?Browse:1 key 513 0,3 header",
      "MouseRelease ?Browse:1 0,3 header",
      "BeforeAlertKey ?Browse:1 key 513 0,2 border",
      "AlertKey ?Browse:1 key 513 0,2 border",
      "MousePress ?Browse:1 key 513 0,2 border",
      "MouseLeave ?Browse:1 header",
      "MouseEnter ?Browse:1 0,2 header",
      "NewSelection ?Browse:1 2,0 data",
      "MousePress ?Browse:1 key 1 2,1 data",
      "MouseMove ?Region",
      "TabChanged ?Sheet1",
      "Timer",
      "Selected ?Browse:1",
      "CloseWindow",
  };
  EXPECT_EQ(seen, expected);
}

TEST(ScriptDisplay, StopMessagesClipboardAndOpenedFiles) {
  // Works without a window, so the script is driven by the stop messages and the opened file
  // alone. The answers are collected to show what each stop returned.
  auto routine = [](std::vector<rt::StopAnswer>& answers) {
    rt::display().setClipboard("SELECT * FROM RQUI");
    answers.push_back(rt::stop("Error en la consulta SELECT * FROM RQUI"));
    answers.push_back(rt::stop("Otra vez"));
    rt::display().openFile("/tmp/proceso.log");
  };
  std::vector<rt::StopAnswer> answers;
  rt::ScriptDisplay s;
  // The first stop is checked and answered GoOn. The second has no expectation of its own: end()
  // answers whatever stop is shown next.
  s.expectStop("Error en la consulta SELECT * FROM RQUI")
      .goOn()
      .end()
      .expectClipboard("SELECT * FROM RQUI")  // nothing waits again: checked at the end
      .expectOpenFile("/tmp/proceso.log");
  {
    rt::ScopedDisplay use(s);
    routine(answers);
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(answers, (std::vector<rt::StopAnswer>{rt::StopAnswer::GoOn, rt::StopAnswer::End}));

  rt::ScriptDisplay wrong;
  wrong.expectStop("Otro error").goOn();
  answers.clear();
  {
    rt::ScopedDisplay use(wrong);
    routine(answers);
  }
  // With no window to name, the failure says so where the title would stand.
  EXPECT_EQ(wrong.failure(),
            "step 1 (expectStop \"Otro error\") with no window open: expected stop message "
            "\"Otro error\", shown \"Error en la consulta SELECT * FROM RQUI\"");
  // The script fails at the first stop, and from then on stops are answered GoOn, so the routine
  // still runs to its end.
  EXPECT_EQ(answers, (std::vector<rt::StopAnswer>{rt::StopAnswer::GoOn, rt::StopAnswer::GoOn}));
}

// A file expected by its name alone is found in any folder; its lines are read as it stands.
TEST(ScriptDisplay, AnOpenedFileByNameAndTheLinesItHolds) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "pavrq-script-open-file-test.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is opened. The first line ends in blanks and a carriage return, which the expected lines
  // below leave out and still match.
  std::ofstream(file) << "GRUPO NO DEFINIDO HE-0001   \r\nSEGUNDA\n";
  struct Case {
    std::string file;
    bool named;
    // No value means the content is not checked. Likewise named decides whether the file's name
    // is, since an empty name alone would not say so.
    std::optional<std::vector<std::string>> lines;
    std::string wrong;  // "" = holds
  };
  const std::string path = file.string();
  const Case cases[] = {
      {path, true, {}, ""},
      {"pavrq-script-open-file-test.txt", true, {}, ""},
      {"otro.txt", true, {}, "expected file \"otro.txt\" opened, the last was \"" + path + "\""},
      {"", false, std::vector<std::string>{"GRUPO NO DEFINIDO HE-0001", "SEGUNDA"}, ""},
      {"", false, std::vector<std::string>{"GRUPO NO DEFINIDO HE-0001"},
       "line 2 of the file opened: expected no line, it holds \"SEGUNDA\""},
      {"", false, std::vector<std::string>{"OTRA", "SEGUNDA"},
       "line 1 of the file opened: expected \"OTRA\", it holds \"GRUPO NO DEFINIDO HE-0001\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Filled by hand because the rows combine name and content checks freely through the step's
    // plain fields.
    rt::Step step;
    step.kind = rt::StepKind::ExpectOpenFile;
    step.text = c.file;
    step.flag = c.named;
    step.lines = c.lines;
    rt::ScriptDisplay s;
    s.add(step);
    {
      rt::ScopedDisplay use(s);
      rt::display().openFile(path);
    }
    // No window waits here that could play the step, so the script is brought to its end before
    // the result is read.
    s.finish();
    EXPECT_EQ(s.passed(), c.wrong.empty()) << s.report();
    if (!c.wrong.empty()) {
      // Searches for a part of the text because the failure also names the step.
      EXPECT_NE(s.failure().find(c.wrong), std::string::npos) << s.failure();
    }
  }
  std::filesystem::remove(file);
}

TEST(ScriptDisplay, StepsAsPlainDataPlayLikeTheFluentForm) {
  // The same steps as plain values, as a loader would fill them. Fields that a kind does not need
  // keep their defaults.
  std::vector<rt::Step> steps(3);
  steps[0].kind = rt::StepKind::Type;
  steps[0].control = "?rqu:usuario";  // use labels match without regard to case
  steps[0].text = "E005";
  steps[1].kind = rt::StepKind::Press;
  steps[1].control = "?OK";
  steps[2].kind = rt::StepKind::Answer;
  // Button names are read without regard to case, like the labels.
  steps[2].button = rt::buttonFromName("yes");
  Requisition r;
  rt::ScriptDisplay s(steps);
  {
    rt::ScopedDisplay use(s);
    FrmDemo(r);
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(r.usuario, "E005");
  EXPECT_TRUE(r.saved);

  // Every kind reads back from its name, as a loader of scripts needs.
  for (int k = static_cast<int>(rt::StepKind::Type); k <= static_cast<int>(rt::StepKind::Expect);
       ++k) {
    // Walks the enum by number from Type to Expect, so a kind added between them is covered
    // without a change here, and one without a readable name stops the test at its number.
    const auto kind = static_cast<rt::StepKind>(k);
    rt::StepKind back{};
    ASSERT_TRUE(rt::stepKindFromName(rt::stepKindName(kind), back)) << k;
    EXPECT_EQ(back, kind);
  }
}

}  // namespace
