// The window protocol without threads: the state JSON of a window with every kind of control
// and of a session, reading events (good and refused), events as script steps, and what an
// event does to the window that waits.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/protocol/protocol.h"
#include "host/protocol/protocol_apply.h"
#include "host/protocol/state_text.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "runtime/window/keys.h"
#include "runtime/window/script_display.h"
#include "runtime/window/window.h"

namespace {

using nlohmann::json;
using rt::Binding;
using rt::Control;
using rt::ControlId;
using rt::EventKind;

// A window with one control of every kind; the variables live beside it.
struct Sample {
  // These starting values are the ones the state tests expect to find on the screen. The controls
  // are bound to these very members, so an accepted event shows up here: typing "35" makes
  // cantidad 35. For that reason each test builds its own Sample in place and doesn't copy one.
  rt::Text<10> usuario = "E001";
  double cantidad = 12.5;
  rt::Text<1> cargod = "S";
  rt::Text<1> tipo = "A";
  double avance = 40;
  rt::Window w{"Registro de Requisición"};
  // Filled in by the constructor as each control is added. Tests reach a control through w.at(id),
  // or compare the id with what the state and the events report. Controls without a member here
  // are looked up by their use name.
  ControlId usuarioId = 0, cantidadId = 0, cargodId = 0, tipoId = 0, okId = 0, listId = 0,
            sheetId = 0, tab1 = 0, tab2 = 0, onTab2 = 0, progressId = 0, regionId = 0;

  // The order of the add calls matters to the tests. The first control that can take the focus
  // gets it on opening, and accepting a field moves the focus on to the one added after it.
  Sample() {
    w.add(Control::prompt("?RQU:USUARIO:Prompt", "Usuario :"));
    usuarioId = w.add(Control::entry("?RQU:USUARIO", "@s10", Binding::of(usuario))
                          .withTip("<b>Quien</b> solicita"));
    // The picture makes a text ten characters wide with two decimals, so 12.5 is shown as five
    // spaces and "12.50".
    cantidadId = w.add(Control::entry("?RQUI:Q_SOLICITADA", "@n10.2", Binding::of(cantidad)));
    // Bound to no variable. It stands right after the quantity so that a test can see the focus
    // arrive here once the quantity is accepted.
    w.add(Control::textBox("?RQU:OBSERVACION", {}));
    // "S" is the value for checked and "N" the one for unchecked. As cargod starts as "S", the box
    // opens checked.
    cargodId =
        w.add(Control::check("?RQU:CARGOD", "Cargo Directo ?", Binding::of(cargod), "S", "N"));
    // Each entry pairs the text the user sees with the value stored in the variable, so tipo holds
    // "A" while the screen offers "Activo Fijo".
    tipoId = w.add(Control::dropList("?RQU:TIPO_REQ", {{"Activo Fijo", "A"}, {"Stock", "S"}},
                                     Binding::of(tipo)));
    // The third column has width 0: it is not seen, but every row still needs a cell for it, here
    // "K1" and "K2".
    listId = w.add(Control::listBox(
        "?Browse:1", {rt::column("Item", "@s4", 4, "RQUI:ITEM_RQU"),
                      rt::column("Cantidad", "@n10.2", 10, "RQUI:Q_SOLICITADA", rt::Justify::Right),
                      rt::column("Clave", "@s10", 0)}));
    // This reference is last used before the next add, so nothing here depends on controls staying
    // in place while more are added.
    rt::ListModel& list = w.at(listId).list;
    // Columns count from 1 and both ends belong to the group: 1 to 2 covers Item and Cantidad and
    // leaves out the hidden Clave.
    list.groups = {{"Solicitado", 1, 2}};
    // Each row is its cells followed by its id. The ids 11 and 12 differ from the positions 1 and
    // 2, so a test that mixed up the two would fail.
    list.rows = {{{"0001", "5.00", "K1"}, 11}, {{"0002", "7.00", "K2"}, 12}};
    // Rows count from 1, so the highlight starts on the row with id 12.
    list.selected = 2;
    list.headerHeight = 20;
    list.verticalScroll = true;
    sheetId = w.add(Control::sheet("?Sheet1"));
    // The second argument of add is the parent. The button ?Buscar ends up three levels deep:
    // sheet, second tab, group, button.
    tab1 = w.add(Control::tab("?Tab1", "General"), sheetId);
    tab2 = w.add(Control::tab("?Tab2", "Otros"), sheetId);
    const ControlId group = w.add(Control::group("?Group1", "Datos"), tab2);
    onTab2 = w.add(Control::button("?Buscar", "Buscar"), group);
    // The rectangle is given as x, y, width, height. All four numbers differ, so a swapped pair
    // would be noticed in the JSON.
    regionId = w.add(Control::region("?Region1", {10, 20, 30, 40}));
    // No range is given, so the state test also pins the default one, 0 to 100, around the bound
    // value 40.
    progressId = w.add(Control::progress("?Progress", Binding::of(avance)));
    w.add(Control::image("?Logo", "logo.png"));
    w.add(Control::displayText("?Aviso", "Texto <fijo>"));
    okId = w.add(Control::button("?OK", "Aceptar"));
    // Alerted for the whole window and not for one control. It is the key that events name by its
    // code, 1147.
    w.alert(rt::kAltF12);
  }
};

// Finds a control in the state by its use name. The result refers into the JSON passed in, so that
// JSON must be a named variable that outlives it, not a temporary.
const json& controlNamed(const json& state, std::string_view use) {
  for (const json& c : state["controls"])
    if (c["use"] == use) return c;
  // Static, so that the reference is still valid after the return. ADD_FAILURE marks the test as
  // failed but doesn't stop it, so something has to be returned.
  static const json none;
  ADD_FAILURE() << "no control " << use;
  return none;
}

TEST(WindowState, ShowsEveryKindOfControlWithItsOwnData) {
  Sample s;
  s.w.open();  // the screen values come from the variables; nothing else is told
  const json state = host::windowState(s.w);

  EXPECT_EQ(state["title"], "Registro de Requisición");
  // The prompt was added first, yet the focus is on the entry after it, because a prompt doesn't
  // take the focus.
  EXPECT_EQ(state["focus"], s.usuarioId);
  // json::array spells out the array on purpose: some compilers take a brace list with a single
  // element as a copy of that element.
  EXPECT_EQ(state["alertKeys"], json::array({rt::kAltF12}));
  // Compared with the window's own count, so a control left out of the JSON fails here even if no
  // line below looks for it.
  EXPECT_EQ(state["controls"].size(), s.w.controls().size());

  const json& usuario = controlNamed(state, "?RQU:USUARIO");
  EXPECT_EQ(usuario["kind"], "entry");
  EXPECT_EQ(usuario["value"], "E001");
  EXPECT_EQ(usuario["picture"], "@s10");
  EXPECT_EQ(usuario["tip"], "<b>Quien</b> solicita");  // texts are data, kept as they are
  EXPECT_EQ(controlNamed(state, "?RQUI:Q_SOLICITADA")["value"],
            "     12.50");  // as the picture shows it

  const json& cargod = controlNamed(state, "?RQU:CARGOD");
  EXPECT_EQ(cargod["checked"], true);
  EXPECT_EQ(cargod["trueValue"], "S");
  EXPECT_EQ(cargod["falseValue"], "N");

  const json& tipo = controlNamed(state, "?RQU:TIPO_REQ");
  EXPECT_EQ(tipo["value"], "A");
  // JSON arrays count from 0, so index 1 is the second entry.
  EXPECT_EQ(tipo["entries"][1], json({{"text", "Stock"}, {"value", "S"}}));

  const json& list = controlNamed(state, "?Browse:1")["list"];
  EXPECT_EQ(list["columns"].size(), 3u);
  // The whole object is compared, so an extra key in a column fails the test just as a wrong value
  // does. The same holds for the groups, rows and rectangle below.
  EXPECT_EQ(list["columns"][1], json({{"header", "Cantidad"},
                                      {"width", 10},
                                      {"justify", "right"},
                                      {"headerOffset", 0},
                                      {"picture", "@n10.2"},
                                      {"field", "RQUI:Q_SOLICITADA"}}));
  EXPECT_EQ(list["columns"][2]["width"], 0);  // hidden columns go out too: rows carry them
  EXPECT_EQ(list["groups"], json::array({{{"header", "Solicitado"}, {"first", 1}, {"last", 2}}}));
  EXPECT_EQ(list["rows"][1], json({{"id", 12}, {"cells", {"0002", "7.00", "K2"}}}));
  EXPECT_EQ(list["selected"], 2);
  EXPECT_EQ(list["headerHeight"], 20);
  EXPECT_EQ(list["verticalScroll"], true);

  // Nobody selected a tab: opening the window settles on the first one.
  EXPECT_EQ(controlNamed(state, "?Sheet1")["selectedTab"], s.tab1);
  EXPECT_EQ(controlNamed(state, "?Tab2")["parent"], s.sheetId);
  // Sample keeps no id for the group, so the window is asked for it. The button's parent is the
  // nearest container, not the tab or the sheet.
  EXPECT_EQ(controlNamed(state, "?Buscar")["parent"], s.w.idOf("?Group1"));
  EXPECT_EQ(controlNamed(state, "?Region1")["rect"],
            json({{"x", 10}, {"y", 20}, {"width", 30}, {"height", 40}}));
  const json& progress = controlNamed(state, "?Progress");
  EXPECT_EQ(progress["low"], 0);
  EXPECT_EQ(progress["high"], 100);
  EXPECT_EQ(progress["position"], 40.0);
  EXPECT_EQ(controlNamed(state, "?Logo")["kind"], "image");
  EXPECT_EQ(controlNamed(state, "?Aviso")["value"], "Texto <fijo>");

  // The state is a snapshot, so these changes can only be seen in a new one made after them.
  s.w.disable("?OK");
  s.w.setRequired("?RQU:USUARIO", true);
  const json again = host::windowState(s.w);
  EXPECT_EQ(controlNamed(again, "?OK")["enabled"], false);
  EXPECT_EQ(controlNamed(again, "?RQU:USUARIO")["required"], true);
}

// The text is what the JSON library itself would write for the same state, to the byte: keys
// in its order, its escapes, its numbers, and U+FFFD for bytes that are not UTF-8.
TEST(WindowText, IsWhatTheJsonLibraryWritesForTheSameState) {
  Sample s;
  // One text with each awkward case: a quote, a backslash, a newline, a tab, a control character
  // and broken UTF-8. The byte \xc3 opens a two-byte sequence but "(" can't continue it, so the
  // byte is replaced and the "(" must survive.
  s.w.add(Control::prompt("?Raro", "comillas \" barra \\ salto\n tab\t \x01 mal \xff\xc3("));
  s.w.add(Control::image("?Foto", "fotos/dir/logo.png"));
  s.w.open();
  std::string text;
  // Without a token function there is no image token to miss, so the result is true. The 3 is the
  // serial that comes back in the JSON.
  EXPECT_TRUE(host::appendWindowText(text, s.w, 3));
  const json parsed = json::parse(text);
  // Parsing and writing again gives the library's own form. Its objects keep their keys sorted by
  // name, so the texts are equal only if appendWindowText writes each object's keys in that order
  // too.
  EXPECT_EQ(host::wireText(parsed), text);
  EXPECT_EQ(parsed["serial"], 3);
  EXPECT_EQ(controlNamed(parsed, "?Raro")["text"],
            "comillas \" barra \\ salto\n tab\t \x01 mal \xef\xbf\xbd\xef\xbf\xbd(");

  // A display shows an image by its file name and a token; one it cannot offer has no token and
  // is worth writing again.
  const host::ImageTokens tokens = [](const std::string& path) -> std::optional<std::string> {
    // ?Logo gets no token, while ?Foto has the same file name in a folder. Its token carries the
    // length of the path asked for: "fotos/dir/logo.png" has 18 characters, so "t-18" proves that
    // the function received the full path and not just "logo.png".
    if (path == "logo.png") return std::nullopt;
    return "t-" + std::to_string(path.size());
  };
  // The function appends to what is there. Without this the string would hold two JSON texts in a
  // row and the parse would throw.
  text.clear();
  // False because of ?Logo alone; the text is still complete and parses.
  EXPECT_FALSE(host::appendWindowText(text, s.w, 0, &tokens));
  const json shown = json::parse(text);
  EXPECT_EQ(controlNamed(shown, "?Foto")["text"], "logo.png");
  EXPECT_EQ(controlNamed(shown, "?Foto")["image"], "t-18");
  EXPECT_FALSE(controlNamed(shown, "?Logo").contains("image"));
}

// Every change a window's state shows moves its fingerprint, so that a display never sends an
// old text for a window that changed; nothing else does.
TEST(WindowText, EveryChangeTheStateShowsMovesTheFingerprint) {
  using Change = void (*)(Sample&);
  // Each entry makes a single change to a fresh Sample. Many of them write straight to a control's
  // fields instead of calling a window method, so the fingerprint has to come from the values
  // themselves; one updated only by the window's methods would miss them. A new field that the
  // state shows needs its own entry here.
  const std::pair<const char*, Change> changes[] = {
      {"title", [](Sample& s) { s.w.setTitle("Otro"); }},
      {"focus", [](Sample& s) { s.w.select(s.cantidadId); }},
      {"timer", [](Sample& s) { s.w.setTimer(50); }},
      {"window key", [](Sample& s) { s.w.alert(rt::kF1Key); }},
      {"control key", [](Sample& s) { s.w.at(s.okId).alertKeys.insert(rt::kF1Key); }},
      {"screen value", [](Sample& s) { s.w.at(s.usuarioId).screen = "E002"; }},
      {"text", [](Sample& s) { s.w.setText("?OK", "Grabar"); }},
      {"visible", [](Sample& s) { s.w.hide("?OK"); }},
      {"enabled", [](Sample& s) { s.w.disable("?OK"); }},
      {"required", [](Sample& s) { s.w.setRequired("?RQU:USUARIO", true); }},
      {"read-only", [](Sample& s) { s.w.setReadOnly("?RQU:USUARIO", true); }},
      {"tip", [](Sample& s) { s.w.setTip("?OK", "Graba"); }},
      {"picture", [](Sample& s) { s.w.at(s.usuarioId).picture = "@s12"; }},
      {"rect", [](Sample& s) { s.w.at(s.regionId).rect.height = 41; }},
      {"parent", [](Sample& s) { s.w.at(s.onTab2).parent = s.tab1; }},
      {"check value", [](Sample& s) { s.w.at(s.cargodId).trueValue = "X"; }},
      {"drop entry", [](Sample& s) { s.w.at(s.tipoId).entries[1].text = "Existencias"; }},
      {"editable", [](Sample& s) { s.w.at(s.tipoId).editable = true; }},
      {"tab", [](Sample& s) { s.w.selectTab(s.tab2); }},
      {"progress", [](Sample& s) { s.w.at(s.progressId).high = 200; }},
      {"cell", [](Sample& s) { s.w.at(s.listId).list.rows[1].cells[1] = "8.00"; }},
      {"row id", [](Sample& s) { s.w.at(s.listId).list.rows[0].id = 10; }},
      {"row icons", [](Sample& s) { s.w.at(s.listId).list.rows[0].icons = {1}; }},
      {"rows", [](Sample& s) { s.w.at(s.listId).list.rows.pop_back(); }},
      {"selected", [](Sample& s) { s.w.at(s.listId).list.selected = 1; }},
      {"header", [](Sample& s) { s.w.at(s.listId).list.setHeaderText(2, "Cantidad[+]"); }},
      {"column width", [](Sample& s) { s.w.at(s.listId).list.columns[2].width = 5; }},
      {"column group", [](Sample& s) { s.w.at(s.listId).list.groups[0].last = 3; }},
      {"scroll bar", [](Sample& s) { s.w.at(s.listId).list.verticalScroll = false; }},
      {"popup",
       [](Sample& s) {
         s.w.at(s.listId).list.popup = {{"Ordenar", 65}};
       }},
      {"list icons", [](Sample& s) { s.w.at(s.listId).list.icons = {"ok.ico"}; }},
      {"new control", [](Sample& s) { s.w.add(Control::button("?Otro", "Otro")); }},
      {"control gone", [](Sample& s) { s.w.destroy(s.okId); }},
  };
  // A window that stays untouched, as the yardstick for all the others.
  Sample still;
  still.w.open();
  EXPECT_EQ(host::windowFingerprint(still.w), host::windowFingerprint(still.w));
  for (const auto& [what, change] : changes) {
    // A new Sample for every entry, so that changes don't pile up and each must move the
    // fingerprint by itself.
    Sample s;
    s.w.open();
    const uint64_t before = host::windowFingerprint(s.w);
    // Two windows built alike must agree. This fails if the fingerprint takes in something that
    // differs between equal windows, such as an address.
    EXPECT_EQ(before, host::windowFingerprint(still.w)) << what;
    change(s);
    EXPECT_NE(host::windowFingerprint(s.w), before) << what << " did not move the fingerprint";
  }
}

TEST(SessionState, ShowsWindowsInnermostLastAndWhatWaitsForAnAnswer) {
  rt::Window outer("Requisiciones"), inner("Registro de Requisición");
  rt::MessageBox box;
  // The bar separates lines: the state gives the text as it is and also split, here into two
  // lines.
  box.text = "Grabar ?|Se guardan los cambios";
  box.caption = "Confirmar";
  box.icon = rt::Icon::Question;
  // Buttons are flags joined with |, and the JSON spells them out as a list of names.
  box.buttons = rt::Button::Yes | rt::Button::No;
  box.defaultButton = rt::Button::No;
  host::SessionView view;
  // Each window goes with its serial. The view only points to the windows and the box, so they are
  // declared before it and outlive it.
  view.windows = {{1, &outer}, {2, &inner}};
  view.message = &box;
  view.clipboard = "SELECT 1";
  view.files = {{"ab12", "Proceso.txt", "text/plain; charset=utf-8"}};
  view.version = 7;

  const json state = host::sessionState(view);
  ASSERT_EQ(state["windows"].size(), 2u);
  EXPECT_EQ(state["windows"][1]["title"], "Registro de Requisición");
  EXPECT_EQ(state["windows"][1]["serial"], 2);
  EXPECT_EQ(state["message"], json({{"text", "Grabar ?|Se guardan los cambios"},
                                    {"lines", {"Grabar ?", "Se guardan los cambios"}},
                                    {"caption", "Confirmar"},
                                    {"icon", "Question"},
                                    {"buttons", {"Yes", "No"}},
                                    {"default", "No"}}));
  // With nothing to show, "stop" is present and null, while "failure" further down is left out
  // altogether.
  EXPECT_TRUE(state["stop"].is_null());
  EXPECT_EQ(state["clipboard"], "SELECT 1");
  EXPECT_EQ(
      state["files"][0],
      json({{"token", "ab12"}, {"name", "Proceso.txt"}, {"mime", "text/plain; charset=utf-8"}}));
  EXPECT_EQ(state["version"], 7);
  EXPECT_FALSE(state.contains("failure"));

  // A named string, because the view keeps its address until sessionState has read it.
  const std::string stopText = "Error grave";
  host::SessionView stopped;
  stopped.stop = &stopText;
  EXPECT_EQ(host::sessionState(stopped)["stop"], json({{"text", "Error grave"}}));
}

TEST(WireText, ReplacesBytesThatAreNotUtf8InsteadOfFailing) {
  // The literal is split because b is a hex digit: "\xffb" would be read as one escape. The
  // library's own dump throws on such a byte by default, which would lose the whole message.
  const std::string text = host::wireText(json{{"text", std::string("a\xff") + "b"}});
  EXPECT_EQ(text,
            "{\"text\":\"a\xEF\xBF\xBD"
            "b\"}");
}

// ---- Reading events -------------------------------------------------------------------------

TEST(ParseEvent, ReadsEachEventWithItsFields) {
  std::string error;
  // Reads an event that must be good. On a refusal it reports the reason and returns an empty
  // Incoming, so the remaining checks still run.
  auto read = [&](const char* text) {
    error.clear();
    auto e = host::parseEvent(json::parse(text), error);
    EXPECT_TRUE(e) << text << ": " << error;
    return e.value_or(host::Incoming{});
  };

  host::Incoming e = read(R"({"event":"accept","control":"?RQU:USUARIO","value":"E002"})");
  EXPECT_EQ(e.kind, host::IncomingKind::Accept);
  EXPECT_EQ(e.control.use, "?RQU:USUARIO");
  EXPECT_EQ(e.value, "E002");

  // A number in "control" is taken as an id and a text as a use name. They go to different fields,
  // id and use.
  e = read(R"({"event":"press","control":7,"window":2})");
  EXPECT_EQ(e.control.id, 7);
  EXPECT_EQ(e.window, 2);

  e = read(R"({"event":"check","control":"?X","checked":false})");
  EXPECT_FALSE(e.checked);
  // Leaving out "checked" means true.
  EXPECT_TRUE(read(R"({"event":"check","control":"?X"})").checked);

  // Row 0 is the header row. The two key flags are combined into one modifiers value.
  e = read(R"({"event":"mouse","action":"down","control":"?Browse:1","row":0,"column":3,
               "ctrl":true,"shift":true,"zone":"resize"})");
  EXPECT_EQ(e.mouse, host::MouseAction::Down);
  EXPECT_EQ(e.column, 3);
  EXPECT_EQ(e.modifiers, rt::kCtrlKey | rt::kShiftKey);
  EXPECT_EQ(e.zone, rt::Zone::ResizeBorder);

  e = read(R"({"event":"mouse","action":"leave","control":"?Region1"})");
  EXPECT_EQ(e.mouse, host::MouseAction::Leave);
  // The zone is optional and stays empty when the event doesn't give one, instead of falling back
  // to some zone.
  EXPECT_FALSE(e.zone);

  EXPECT_EQ(read(R"({"event":"scroll","control":"?Browse:1","to":"end"})").scroll,
            host::ScrollTo::End);
  // The code is the same number as the constant, so 1147 arrives as kAltF12.
  EXPECT_EQ(read(R"({"event":"key","key":1147})").key, rt::kAltF12);
  // Button names are matched without regard to case: "yes" here and "Ok" in a later test are both
  // accepted.
  EXPECT_EQ(read(R"({"event":"answer","button":"yes"})").button, rt::Button::Yes);
  EXPECT_EQ(read(R"({"event":"stop","answer":"end"})").stop, rt::StopAnswer::End);
  EXPECT_EQ(read(R"({"event":"pick","control":"?Browse:1","row":2})").row, 2);
  EXPECT_EQ(read(R"({"event":"close"})").kind, host::IncomingKind::Close);
  EXPECT_EQ(read(R"({"event":"timer"})").kind, host::IncomingKind::Timer);
}

TEST(ParseEvent, RefusesUnknownAndMalformedEventsSayingWhy) {
  const struct {
    const char* event;
    // A part of the message that must appear in it, so the rest of the wording is free to change.
    const char* says;
  } cases[] = {
      {R"([1,2])", "an event is a JSON object"},
      {R"({"control":"?OK"})", "needs \"event\""},
      {R"({"event":"dance"})", "unknown event \"dance\""},
      {R"({"event":"press"})", "a press event needs \"control\""},
      {R"({"event":"press","control":""})", "\"control\" of a press event must be"},
      {R"({"event":"press","control":-3})", "\"control\" of a press event must be"},
      {R"({"event":"press","contorl":"?OK"})", "needs \"control\""},
      {R"({"event":"press","control":"?OK","value":"x"})",
       "unknown field \"value\" in a press event"},
      {R"({"event":"accept","control":"?X"})", "an accept event needs \"value\""},
      {R"({"event":"accept","control":"?X","value":12})",
       "\"value\" of an accept event must be a text"},
      {R"({"event":"pick","control":"?B","row":"2"})", "must be a whole number"},
      {R"({"event":"pick","control":"?B","row":1.5})", "must be a whole number"},
      {R"({"event":"pick","control":"?B","row":99999999999})", "must be a whole number"},
      {R"({"event":"check","control":"?X","checked":"yes"})", "must be true or false"},
      {R"({"event":"key"})", "a key event needs \"key\""},
      {R"({"event":"key","key":0})", "is not a key code"},
      {R"({"event":"mouse","control":"?B"})", "needs \"action\""},
      {R"({"event":"mouse","action":"click","control":"?B"})", "is not down, up"},
      {R"({"event":"mouse","action":"down","control":"?B","zone":"top"})", "is not header, data"},
      {R"({"event":"mouse","action":"up","control":"?B","zone":"header"})",
       "unknown field \"zone\""},
      {R"({"event":"scroll","control":"?B","to":"left"})", "is not pageDown"},
      {R"({"event":"answer","button":"Maybe"})", "not a message box button"},
      {R"({"event":"stop","answer":"go on"})", "\"goOn\" or \"end\""},
      {R"({"event":"close","window":"1"})", "\"window\" of a close event must be a whole number"},
  };
  // Every text here is valid JSON, so the refusals come from parseEvent and not from the parser.
  // The misspelt "contorl" shows that a missing field is reported before an unknown one, and
  // 99999999999 is refused because it doesn't fit in 32 bits.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(host::parseEvent(json::parse(c.event), error)) << c.event;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.event << " said: " << error;
  }
}

TEST(StepsOf, PlaysEventsAsScriptStepsAndRefusesBrowserOnlyFields) {
  auto steps = [](const char* text) {
    std::string error;
    auto e = host::parseEvent(json::parse(text), error);
    EXPECT_TRUE(e) << error;
    auto s = host::stepsOf(*e, error);
    EXPECT_TRUE(s) << text << ": " << error;
    return s.value_or(std::vector<rt::Step>{});
  };
  // Puts a space after every name, the last one included, which is why the expected texts end with
  // a space.
  auto kinds = [](const std::vector<rt::Step>& s) {
    std::string names;
    for (const rt::Step& step : s) names += std::string(rt::stepKindName(step.kind)) + " ";
    return names;
  };

  std::vector<rt::Step> s = steps(R"({"event":"accept","control":"?X","value":"E1"})");
  EXPECT_EQ(kinds(s), "type ");
  EXPECT_EQ(rt::describe(s[0]), "type ?X \"E1\"");
  EXPECT_EQ(kinds(steps(R"({"event":"stop","answer":"end"})")), "end ");
  EXPECT_EQ(kinds(steps(R"({"event":"timer"})")), "tick ");

  // The event gives no row, and the step says row 0.
  s = steps(R"({"event":"mouse","action":"down","control":"?B","column":2,"ctrl":true})");
  EXPECT_EQ(rt::describe(s[0]), "mouseDown ?B row 0 column 2 Ctrl");

  s = steps(R"({"event":"scroll","control":"?Browse:1","to":"pageDown"})");
  // Scrolling has no step of its own: it becomes a focus on the list and then the paging key. This
  // is an ASSERT because the next line reads the second step.
  ASSERT_EQ(kinds(s), "focus alertKey ");
  EXPECT_EQ(s[1].key, host::kPageDownKey);

  // All three are good events, so parseEvent accepts them. Only stepsOf refuses them, as a script
  // step can't carry a control id, a window serial or a mouse position.
  for (const char* browserOnly :
       {R"({"event":"press","control":4})", R"({"event":"press","control":"?OK","window":1})",
        R"({"event":"mouse","action":"move","control":"?R","x":3})"}) {
    std::string error;
    auto e = host::parseEvent(json::parse(browserOnly), error);
    ASSERT_TRUE(e) << error;
    EXPECT_FALSE(host::stepsOf(*e, error)) << browserOnly;
    EXPECT_NE(error.find("script"), std::string::npos) << error;
  }
}

// ---- What an event does to the window ---------------------------------------------------------

host::Incoming eventOf(const char* text) {
  std::string error;
  auto e = host::parseEvent(json::parse(text), error);
  EXPECT_TRUE(e) << text << ": " << error;
  return e.value_or(host::Incoming{});
}

std::string kindsOf(const host::Applied& a) {
  std::string names;
  for (const rt::Event& e : a.events) names += std::string(rt::eventKindName(e.kind)) + " ";
  return names;
}

TEST(ApplyToWindow, TypingAcceptsTheFieldAsLeavingItWould) {
  Sample s;
  s.w.open();
  host::Applied a =
      host::applyToWindow(s.w, eventOf(R"({"event":"accept","control":"?RQUI:Q_SOLICITADA",
                                              "value":"35"})"));
  // ASSERT, because the lines below read the first event and would go out of bounds if there were
  // none.
  ASSERT_EQ(a.error, "");
  ASSERT_EQ(a.events.size(), 1u);
  EXPECT_EQ(a.events[0].kind, EventKind::Accepted);
  EXPECT_EQ(a.events[0].control, s.cantidadId);
  EXPECT_DOUBLE_EQ(s.cantidad, 35);  // the variable has it, the screen shows it formatted
  EXPECT_EQ(s.w.at(s.cantidadId).screen, "     35.00");
  // ?RQU:OBSERVACION was added right after the quantity, so the focus moves there.
  EXPECT_EQ(s.w.focus(), s.w.idOf("?RQU:OBSERVACION"));

  // A drop list takes the entry the user sees or the value behind it.
  a = host::applyToWindow(
      s.w, eventOf(R"({"event":"accept","control":"?RQU:TIPO_REQ","value":"Stock"})"));
  EXPECT_EQ(a.error, "");
  EXPECT_EQ(s.tipo, "S");
  a = host::applyToWindow(s.w,
                          eventOf(R"({"event":"accept","control":"?RQU:TIPO_REQ","value":"A"})"));
  EXPECT_EQ(a.error, "");
  EXPECT_EQ(s.tipo, "A");

  a = host::applyToWindow(s.w,
                          eventOf(R"({"event":"check","control":"?RQU:CARGOD","checked":false})"));
  EXPECT_EQ(a.error, "");
  // Unchecking stores the control's false value, "N".
  EXPECT_EQ(s.cargod, "N");

  // A value that does not parse stays on the screen as typed, with the focus, and no event.
  a = host::applyToWindow(s.w, eventOf(R"({"event":"accept","control":"?RQUI:Q_SOLICITADA",
                                           "value":"abc"})"));
  EXPECT_TRUE(a.events.empty());
  EXPECT_NE(a.error.find("does not take \"abc\""), std::string::npos) << a.error;
  EXPECT_EQ(s.w.at(s.cantidadId).screen, "abc");
  EXPECT_EQ(s.w.focus(), s.cantidadId);
  // Still the 35 accepted at the start: the refused "abc" reached the screen but not the variable.
  EXPECT_DOUBLE_EQ(s.cantidad, 35);
}

TEST(ApplyToWindow, RefusesWhatTheUserCouldNotDo) {
  Sample s;
  s.w.open();
  // One field for each reason to refuse typing: hidden, disabled and read-only.
  s.w.hide("?RQU:OBSERVACION");
  s.w.disable("?RQU:USUARIO");
  s.w.setReadOnly("?RQUI:Q_SOLICITADA", true);
  const struct {
    const char* event;
    const char* says;
  } cases[] = {
      {R"({"event":"press","control":"?Nada"})", "no control ?Nada"},
      {R"({"event":"press","control":999})", "no control id 999"},
      {R"({"event":"accept","control":"?RQU:OBSERVACION","value":"x"})", "is hidden"},
      {R"({"event":"accept","control":"?RQU:USUARIO","value":"x"})", "is disabled"},
      {R"({"event":"accept","control":"?RQUI:Q_SOLICITADA","value":"1"})", "is read-only"},
      {R"({"event":"accept","control":"?RQU:TIPO_REQ","value":"Otro"})",
       "\"Otro\" is not an entry of ?RQU:TIPO_REQ"},
      {R"({"event":"accept","control":"?OK","value":"1"})", "not a field to type into"},
      {R"({"event":"accept","control":"?RQU:CARGOD","value":"S"})", "not a field to type into"},
      {R"({"event":"press","control":"?RQU:CARGOD"})", "is not a button"},
      {R"({"event":"pick","control":"?Browse:1","row":3})", "shows 2 rows, no row 3"},
      {R"({"event":"pick","control":"?OK","row":1})", "is not a list"},
      {R"({"event":"tab","control":"?OK"})", "is not a tab"},
      {R"({"event":"focus","control":"?Region1"})", "cannot take the focus"},
      {R"({"event":"mouse","action":"down","control":"?Browse:1","column":4})", "has no column 4"},
      {R"({"event":"mouse","action":"down","control":"?OK"})", "go to lists and regions"},
      {R"({"event":"scroll","control":"?Browse:1","to":"pageDown"})", "does not page"},
      {R"({"event":"key","key":1146})", "key 1146 is not an alert key here"},
      {R"({"event":"timer"})", "has no timer"},
      {R"({"event":"answer","button":"Ok"})", "no message box is shown"},
      {R"({"event":"stop","answer":"goOn"})", "no stop message is shown"},
  };
  // All cases share one window. The limits are tried just past the end: row 3 of 2, column 4 of 3,
  // and key 1146 next to the alerted 1147. Paging is refused because this list has no paging key
  // among its alert keys.
  for (const auto& c : cases) {
    const host::Applied a = host::applyToWindow(s.w, eventOf(c.event));
    EXPECT_TRUE(a.events.empty()) << c.event;
    EXPECT_NE(a.error.find(c.says), std::string::npos) << c.event << " said: " << a.error;
  }
}

TEST(ApplyToWindow, ClicksOnAListReachItAsTheSystemReportsThem) {
  Sample s;
  s.w.open();
  // Refers to the window's own list, so the checks below see what each event changed. The
  // highlight starts on row 2, which makes the click on row 1 a real move.
  rt::ListModel& list = s.w.at(s.listId).list;
  // A plain click on a data row moves the highlight, then the press comes.
  host::Applied a = host::applyToWindow(
      s.w,
      eventOf(R"({"event":"mouse","action":"down","control":"?Browse:1","row":1,"column":2})"));
  EXPECT_EQ(kindsOf(a), "NewSelection MousePress ");
  EXPECT_EQ(list.selected, 1);
  // The event named no zone. It follows from the row: row 1 is data, and row 0 further down is the
  // header.
  EXPECT_EQ(list.pressedZone, rt::Zone::Data);

  // Ctrl with a header click, when the window asks for it, comes as a key first.
  s.w.alert(rt::kCtrlMouseLeft);
  a = host::applyToWindow(s.w, eventOf(R"({"event":"mouse","action":"down","control":"?Browse:1",
                                           "row":0,"column":2,"ctrl":true})"));
  EXPECT_EQ(kindsOf(a), "BeforeAlertKey AlertKey MousePress ");
  EXPECT_EQ(a.events[1].key, rt::kCtrlMouseLeft);
  EXPECT_EQ(a.events[1].column, 2);
  EXPECT_EQ(list.pressedRow, 0);
  EXPECT_EQ(list.pressedColumn, 2);
  EXPECT_EQ(list.pressedZone, rt::Zone::Header);
  EXPECT_EQ(list.selected, 1);  // a header click moves no highlight

  a = host::applyToWindow(s.w, eventOf(R"({"event":"mouse","action":"up","control":"?Browse:1",
                                           "row":0,"column":2})"));
  EXPECT_EQ(kindsOf(a), "MouseRelease ");
  EXPECT_EQ(a.events[0].zone, rt::Zone::Header);
  a = host::applyToWindow(s.w, eventOf(R"({"event":"mouse","action":"enter","control":"?Region1",
                                           "x":12,"y":25})"));
  EXPECT_EQ(kindsOf(a), "MouseEnter ");
  EXPECT_EQ(a.events[0].x, 12);

  // A browse that pages asks for the paging keys on its list.
  s.w.at(s.listId).alertKeys.insert(host::kPageDownKey);
  a = host::applyToWindow(s.w,
                          eventOf(R"({"event":"scroll","control":"?Browse:1","to":"pageDown"})"));
  EXPECT_EQ(kindsOf(a), "BeforeAlertKey AlertKey ");
  EXPECT_EQ(a.events[1].key, host::kPageDownKey);
  EXPECT_EQ(a.events[1].control, s.listId);
  // The scroll also gives the list the focus, like the focus step that comes first in the script
  // form.
  EXPECT_EQ(s.w.focus(), s.listId);
}

TEST(ApplyToWindow, TabsKeysAndButtonsGiveTheirEvents) {
  Sample s;
  s.w.open();
  host::Applied a = host::applyToWindow(s.w, eventOf(R"({"event":"tab","control":"?Tab2"})"));
  EXPECT_EQ(kindsOf(a), "TabChanged ");
  // The event belongs to the sheet, although the click named the tab. The new tab is read from the
  // sheet's selectedTab.
  EXPECT_EQ(a.events[0].control, s.sheetId);
  EXPECT_EQ(s.w.at(s.sheetId).selectedTab, s.tab2);

  a = host::applyToWindow(s.w, eventOf(R"({"event":"key","key":1147})"));
  // An alert key gives two events, in this order: the announcement first, then the key itself.
  EXPECT_EQ(kindsOf(a), "BeforeAlertKey AlertKey ");
  EXPECT_EQ(a.events[1].key, rt::kAltF12);

  a = host::applyToWindow(s.w, eventOf(R"({"event":"press","control":"?OK"})"));
  EXPECT_EQ(kindsOf(a), "Accepted ");
  EXPECT_EQ(a.events[0].control, s.okId);
  // Closing only produces the event that asks for it.
  EXPECT_EQ(kindsOf(host::applyToWindow(s.w, eventOf(R"({"event":"close"})"))), "CloseWindow ");
}

}  // namespace
