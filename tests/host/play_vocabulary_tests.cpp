// The scripted runner's vocabulary beyond events and the first expectations: show and the dump
// at a failure, calls with a request or a check's arguments, refusals, the list and drop-list
// expectations, and sessions that run at once on threads of their own.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gxdata/globals.h"
#include "host/play/play.h"
#include "runtime/report/page_files.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "runtime/window/window.h"

namespace {

using nlohmann::json;
using rt::Binding;
using rt::Control;
using rt::ControlId;
using rt::EventKind;

// The session a procedure runs in, as the host's enter() sets it on the session's thread.
thread_local std::string currentUser;
// What the second session waits for while the first one holds it (a lock on a table).
std::mutex gate;

// A form: the request it was called with, the session's user, a drop list, a number that
// refuses letters; ?OK asks before it closes, ?Tomar and ?Soltar hold the gate, ?Esperar waits
// for it and then shows "Hecho".
void FrmPrueba(int request) {
  rt::Text<4> pedido = std::to_string(request);
  rt::Text<20> usuario = currentUser;
  rt::Text<2> tipo = "S";
  double cantidad = 0;
  rt::Window w("Prueba");
  w.add(Control::displayText("?Pedido", "", Binding::of(pedido), "@s4"));
  w.add(Control::displayText("?Usuario", "", Binding::of(usuario), "@s20"));
  w.add(Control::prompt("?Tipo:Prompt", "Tipo :"));
  w.add(Control::dropList("?Tipo", {{"Activo Fijo", "AF"}, {"Stock", "S"}}, Binding::of(tipo)));
  w.add(Control::entry("?Cantidad", "@n5", Binding::of(cantidad)));
  const ControlId ok = w.add(Control::button("?OK", "Aceptar"));
  const ControlId take = w.add(Control::button("?Tomar", "Tomar"));
  const ControlId release = w.add(Control::button("?Soltar", "Soltar"));
  const ControlId await = w.add(Control::button("?Esperar", "Esperar"));
  bool holding = false;
  while (!w.closed()) {
    const rt::Event e = rt::display().nextEvent(w);
    if (e.kind == EventKind::CloseWindow) w.close();
    if (e.kind != EventKind::Accepted) continue;
    if (e.control == ok &&
        rt::message("¿Grabar?", "Prueba", rt::Icon::Question, rt::Button::Yes | rt::Button::No,
                    rt::Button::No) == rt::Button::Yes)
      w.close(1);
    if (e.control == take && !holding) holding = (gate.lock(), true);
    if (e.control == release && holding) holding = (gate.unlock(), false);
    if (e.control == await) {
      std::lock_guard wait(gate);
      rt::Window done("Hecho");
      done.add(Control::button("?OK", "Aceptar"));
      while (!done.closed()) {
        const rt::Event d = rt::display().nextEvent(done);
        if (d.kind == EventKind::CloseWindow || d.kind == EventKind::Accepted) done.close();
      }
    }
  }
  if (holding) gate.unlock();
}

// A list with named columns, a group, an offset header, a popup menu and an icon on the
// first row.
void Lista() {
  rt::Window w("Lista");
  std::vector<rt::Column> columns = {rt::column("Número", "@s4", 4),
                                     rt::column("Descripción", "@s20", 20),
                                     rt::column("", "@s3", 0)};
  columns[0].field = "RQU:NRO_RQU";
  columns[1].field = "RQU:DESCRIPCION";
  columns[1].headerOffset = 2;
  columns[2].field = "RQU:CLAVE";
  const ControlId list = w.add(Control::listBox("?Browse:1", columns));
  rt::ListModel& m = w.at(list).list;
  m.groups = {{"Requisición", 1, 2}};
  m.rows = {{{"0001", "Tornillo", "K1"}, 1}, {{"0002", "Tuerca", "K2"}, 2}};
  m.popup = {{"Insertar", 45}, {"Exportar", 1093}};
  m.icons = {"BoxOn.ico", "BoxOff.ico"};
  m.rows[0].icons = {0, 2, 0};
  while (!w.closed()) {
    const rt::Event e = rt::display().nextEvent(w);
    if (e.kind == EventKind::CloseWindow) w.close();
  }
}

// The folder the report preview and its list file are made in: the output root, whose folder
// "demo" is the user's.
std::filesystem::path outputRoot() {
  return std::filesystem::temp_directory_path() / ("play-outputs-" + std::to_string(::getpid()));
}

// A report preview of one page, as a report leaves it, and the list file "vista.wsy" of its
// copies in the user's output folder.
void Vista() {
  namespace fs = std::filesystem;
  const fs::path user = outputRoot() / "demo";
  fs::create_directories(user / "paginas");
  std::ofstream(user / "vista.wsy") << "#REPORT,AT(1,2,3,4)\r\n"
                                    << (user / "vista001.wmf").string() << "\r\n";
  rt::report::PageFiles pages((user / "paginas").string());
  rt::report::Page page;
  page.number = 1;
  for (const char* text : {"Requisiciones", "Requisición Nro.", "   00000001", "Observaciones :"}) {
    rt::report::Op op;
    op.text = text;
    page.ops.push_back(op);
  }
  rt::report::Op line;
  line.kind = rt::report::OpKind::Line;
  line.width = 100;
  page.ops.push_back(line);
  pages.page(page);
  pages.finish();
  rt::Window w("Vista Previa");
  w.add(Control::image("?Preview:Page", pages.previewImage(1, 100)));
  while (!w.closed()) {
    const rt::Event e = rt::display().nextEvent(w);
    if (e.kind == EventKind::CloseWindow) w.close();
  }
}

struct Played {
  int exit = -1;
  std::vector<json> lines;
  const json& result() const { return lines.back(); }
  std::string failure() const { return result().value("failure", ""); }
  // The lines with this field, in order.
  std::vector<json> with(const std::string& field) const {
    std::vector<json> out;
    for (const json& l : lines)
      if (l.contains(field)) out.push_back(l);
    return out;
  }
};

Played playScript(const std::string& script, host::PlayOptions options = {}) {
  host::PlayHost h;
  h.run = [](const std::string& target, int request) {
    if (target == "PAVRQ:FRMPRUEBA")
      FrmPrueba(request);
    else if (target == "&Lista")
      Lista();
    else if (target == "PAVRQ:VISTA")
      Vista();
    else
      return false;
    return true;
  };
  h.check = [](const std::string& target, const json& args, json& answer, std::string& error) {
    if (target != "PAVRQ:VALIDAPRUEBA") {
      error = "there is no check \"" + target + "\"";
      return false;
    }
    if (args.size() != 2 || !args[0].is_string() || !args[1].is_number()) {
      error = "PAVRQ:VALIDAPRUEBA takes a text and a number";
      return false;
    }
    answer = args[0] == "A" && args[1].get<double>() > 0 ? 1 : 0;
    return true;
  };
  h.openSession = [](const host::PlaySession& s) {
    return s.user == "nadie" ? "there is no user \"nadie\"" : "";
  };
  // Each session's user, as the real host sets the variables when a session goes on.
  static std::mutex usersMutex;
  static std::map<std::string, std::string> users;
  {
    std::lock_guard lock(usersMutex);
    users = {{"main", "demo"}};
  }
  h.openSession = [](const host::PlaySession& s) -> std::string {
    if (s.user == "nadie") return "there is no user \"nadie\"";
    std::lock_guard lock(usersMutex);
    users[s.name] = s.user;
    return "";
  };
  h.enter = [](const std::string& session) {
    std::lock_guard lock(usersMutex);
    currentUser = users[session];
  };
  std::istringstream in(script);
  std::ostringstream out;
  Played p;
  p.exit = host::play(in, h, out, options);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) p.lines.push_back(json::parse(line));
  return p;
}

const char* const kForm = "{\"call\": \"PAVRQ:FRMPRUEBA\"}\n";

TEST(PlayVocabulary, ShowPrintsTheWindowThatWaitsAndDumpTheOneAtAFailure) {
  Played p = playScript(std::string(kForm) + R"({"show": true}
{"event": "press", "control": "?OK"}
{"show": true}
{"expect": "message", "text": "¿Grabar?", "answer": "Yes"})");
  ASSERT_EQ(p.exit, host::kPlayPassed) << p.failure();
  const std::vector<json> shows = p.with("show");
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0]["line"], 2);
  EXPECT_EQ(shows[0]["show"]["title"], "Prueba");
  EXPECT_EQ(shows[0]["show"]["controls"][3]["use"], "?Tipo");
  EXPECT_FALSE(shows[0]["show"].contains("message"));
  EXPECT_EQ(shows[1]["show"]["message"]["text"], "¿Grabar?");
  EXPECT_EQ(shows[1]["show"]["message"]["default"], "No");

  // Without --dump a failure prints no state; with it, the window's state at the failure.
  const std::string failing =
      std::string(kForm) + R"({"expect": "value", "control": "?Tipo", "value": "AF"})";
  EXPECT_TRUE(playScript(failing).with("dump").empty());
  p = playScript(failing, {.dump = true});
  EXPECT_EQ(p.exit, host::kPlayFailed);
  const std::vector<json> dumps = p.with("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["dump"]["title"], "Prueba");
  EXPECT_EQ(dumps[0]["dump"]["controls"][3]["value"], "S");
  EXPECT_EQ(p.lines[p.lines.size() - 2], dumps[0]) << "the dump comes right before the result";
}

TEST(PlayVocabulary, ExpectationsOfMessagesListsAndDropLists) {
  const struct {
    const char* script;
    const char* failure;  // "" when the script passes
  } cases[] = {
      {R"({"call": "PAVRQ:FRMPRUEBA"}
{"event": "press", "control": "?OK"}
{"expect": "message", "text": "¿Grabar?", "buttons": ["Yes", "No"], "default": "No", "answer": "No"}
{"event": "close"})",
       ""},
      {R"({"call": "PAVRQ:FRMPRUEBA"}
{"event": "press", "control": "?OK"}
{"expect": "message", "text": "¿Grabar?", "default": "Yes", "answer": "No"})",
       "line 3 (expectMessage \"¿Grabar?\" default Yes) in [Prueba]: expected default button Yes, "
       "the default is No"},
      {R"({"call": "PAVRQ:FRMPRUEBA"}
{"expect": "entries", "control": "?Tipo", "entries": ["Activo Fijo", {"text": "Stock", "value": "S"}]}
{"event": "close"})",
       ""},
      {R"({"call": "PAVRQ:FRMPRUEBA"}
{"expect": "entries", "control": "?Tipo", "entries": ["Stock"]})",
       "line 2 (expectEntries ?Tipo (1)) in [Prueba]: expected entries [\"Stock\"], it has "
       "[\"Activo Fijo\", \"Stock\"]"},
      {R"({"open": "&Lista"}
{"expect": "groups", "control": "?Browse:1", "groups": [{"header": "Requisición", "first": 1, "last": 2}]}
{"expect": "headerOffset", "control": "?Browse:1", "column": 2, "offset": 2}
{"expect": "popup", "control": "?Browse:1", "entries": ["Insertar", "Exportar"]}
{"expect": "icons", "control": "?Browse:1", "column": 2, "icons": ["BoxOff.ico", ""]}
{"event": "pick", "control": "?Browse:1", "row": 2}
{"expect": "rows", "control": "?Browse:1", "columns": ["?RQU:CLAVE", "RQU:NRO_RQU"], "rows": [["K1", "0001"], ["K2", "0002"]]}
{"event": "close"})",
       ""},
      {R"({"open": "&Lista"}
{"expect": "groups", "control": "?Browse:1", "groups": [{"header": "Requisición", "first": 1, "last": 3}]})",
       "line 2 (expectGroups ?Browse:1 (1)) in [Lista]: expected groups [\"Requisición 1-3\"], it "
       "has [\"Requisición 1-2\"]"},
      {R"({"open": "&Lista"}
{"expect": "headerOffset", "control": "?Browse:1", "column": 1, "offset": 2})",
       "line 2 (expectHeaderOffset ?Browse:1 1 2) in [Lista]: expected header offset 2 of column "
       "1, it has 0"},
      {R"({"open": "&Lista"}
{"expect": "popup", "control": "?Browse:1", "entries": ["Insertar", "Cambiar"]})",
       "line 2 (expectPopup ?Browse:1 (2)) in [Lista]: expected popup menu [\"Insertar\", "
       "\"Cambiar\"], it offers [\"Insertar\", \"Exportar\"]"},
      {R"({"open": "&Lista"}
{"expect": "icons", "control": "?Browse:1", "column": 2, "icons": ["BoxOn.ico", ""]})",
       "line 2 (expectIcons ?Browse:1 column 2 (2)) in [Lista]: expected icons [\"BoxOn.ico\", "
       "\"\"] in column 2, shown [\"BoxOff.ico\", \"\"]"},
      {R"({"open": "&Lista"}
{"expect": "rows", "control": "?Browse:1", "columns": ["?RQU:CLAVE"], "rows": [["K1"], ["K3"]]})",
       "line 2 (expectRows ?Browse:1 (2 rows of 1 columns)) in [Lista]: row 2: expected [\"K3\"], "
       "shown [\"K2\"]"},
      {R"({"open": "&Lista"}
{"expect": "rows", "control": "?Browse:1", "columns": ["?RQU:NADA"], "rows": []})",
       "line 2 (expectRows ?Browse:1 (0 rows of 1 columns)) in [Lista]: ?Browse:1 has no column "
       "of ?RQU:NADA"},
  };
  for (const auto& c : cases) {
    const Played p = playScript(c.script);
    EXPECT_EQ(p.exit, *c.failure ? host::kPlayFailed : host::kPlayPassed) << c.script;
    EXPECT_EQ(p.failure(), c.failure) << c.script;
  }
}

TEST(PlayVocabulary, AValueThatDoesNotParseFailsUnlessTheScriptExpectsTheRefusal) {
  const struct {
    const char* lines;
    const char* failure;
  } cases[] = {
      {R"({"event": "accept", "control": "?Cantidad", "value": "abc"}
{"expect": "refused", "control": "?Cantidad"}
{"expect": "focus", "control": "?Cantidad"}
{"event": "accept", "control": "?Cantidad", "value": "12"}
{"expect": "value", "control": "?Cantidad", "value": "12"}
{"event": "close"})",
       ""},
      {R"({"event": "accept", "control": "?Cantidad", "value": "abc"}
{"event": "close"})",
       "line 2 (type ?Cantidad \"abc\") in [Prueba]: ?Cantidad does not take the value (@n5): "
       "Escriba un número, por ejemplo 1,234"},
      // What the refusal says, when the script expects it.
      {R"({"event": "accept", "control": "?Cantidad", "value": "1,5"}
{"expect": "refused", "control": "?Cantidad", "text": "Use el punto para los decimales: 1.5"}
{"event": "close"})",
       ""},
      {R"({"event": "accept", "control": "?Cantidad", "value": "1,5"}
{"expect": "refused", "control": "?Cantidad", "text": "Otra cosa"}
{"event": "close"})",
       "line 3 (expectRefused ?Cantidad) in [Prueba]: expected the refusal to say \"Otra cosa\", "
       "it says \"Use el punto para los decimales: 1.5\""},
      {R"({"event": "accept", "control": "?Cantidad", "value": "7"}
{"expect": "refused", "control": "?Cantidad"}
{"event": "close"})",
       "line 3 (expectRefused ?Cantidad) in [Prueba]: expected ?Cantidad to refuse the value "
       "typed, it took it"},
      {R"({"event": "accept", "control": "?Cantidad", "value": "abc"}
{"expect": "refused", "control": "?Tipo"})",
       "line 3 (expectRefused ?Tipo) in [Prueba]: the refused value was typed into ?Cantidad"},
  };
  for (const auto& c : cases) {
    const Played p = playScript(std::string(kForm) + c.lines);
    EXPECT_EQ(p.exit, *c.failure ? host::kPlayFailed : host::kPlayPassed) << c.lines;
    EXPECT_EQ(p.failure(), c.failure) << c.lines;
  }
}

TEST(PlayVocabulary, ACallPassesItsRequestAndAChecksAnswerIsExpected) {
  Played p = playScript(R"({"call": "PAVRQ:FRMPRUEBA", "request": "change"}
{"expect": "value", "control": "?Pedido", "value": "2"}
{"event": "close"}
{"call": "PAVRQ:FRMPRUEBA", "request": "view"}
{"expect": "value", "control": "?Pedido", "value": "6"}
{"event": "close"}
{"call": "PAVRQ:FRMPRUEBA"}
{"expect": "value", "control": "?Pedido", "value": "0"}
{"event": "close"}
{"call": "PAVRQ:VALIDAPRUEBA", "args": ["A", 3]}
{"expect": "returns", "value": 1}
{"call": "PAVRQ:VALIDAPRUEBA", "args": ["B", 3]}
{"expect": "returns", "value": 0})");
  EXPECT_EQ(p.exit, host::kPlayPassed) << p.failure();
  const std::vector<json> answers = p.with("returns");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], json({{"line", 10}, {"returns", 1}}));

  const struct {
    const char* script;
    int exit;
    const char* failure;
  } cases[] = {
      {"{\"call\": \"PAVRQ:VALIDAPRUEBA\", \"args\": [\"A\", 3]}\n{\"expect\": \"returns\", "
       "\"value\": 0}",
       host::kPlayFailed, "line 2: expected the check to answer 0, it answered 1"},
      {"{\"call\": \"PAVRQ:VALIDAPRUEBA\", \"args\": [3, \"A\"]}", host::kPlayBadScript,
       "line 1: PAVRQ:VALIDAPRUEBA takes a text and a number"},
      {"{\"call\": \"PAVRQ:NADA\", \"args\": []}", host::kPlayBadScript,
       "line 1: there is no check \"PAVRQ:NADA\""},
      {"{\"call\": \"PAVRQ:FRMPRUEBA\", \"request\": \"borrar\"}", host::kPlayBadScript,
       "line 1: \"borrar\" is not a request (insert, change, delete, view, select)"},
      {"{\"call\": \"PAVRQ:FRMPRUEBA\"}\n{\"expect\": \"returns\", \"value\": 1}",
       host::kPlayBadScript, "line 2: a returns expectation follows a call with \"args\""},
  };
  for (const auto& c : cases) {
    p = playScript(c.script);
    EXPECT_EQ(p.exit, c.exit) << c.script;
    EXPECT_EQ(p.failure(), c.failure) << c.script;
  }
}

// Two sessions at once: each sees its own user; the second waits for the gate the first one
// holds, and goes on once the first lets it go.
TEST(PlayVocabulary, SessionsRunAtOnceAndAStepOfOneWaitsForWhatTheOtherHolds) {
  const Played p = playScript(R"({"call": "PAVRQ:FRMPRUEBA"}
{"expect": "value", "control": "?Usuario", "value": "demo"}
{"event": "press", "control": "?Tomar"}
{"session": "b", "user": "compras2", "company": "C01", "site": "S01", "warehouse": "02"}
{"call": "PAVRQ:FRMPRUEBA"}
{"expect": "value", "control": "?Usuario", "value": "compras2"}
{"event": "press", "control": "?Esperar"}
{"session": "main"}
{"wait": 100}
{"event": "press", "control": "?Soltar"}
{"event": "close"}
{"session": "b"}
{"wait": "window", "title": "Hecho"}
{"event": "press", "control": "?OK"}
{"expect": "title", "text": "Prueba"}
{"event": "close"})");
  EXPECT_EQ(p.exit, host::kPlayPassed) << p.failure();
  // Each session's lines in its order; b pressed ?Esperar before main let the gate go, and
  // from then on the two run at once.
  std::map<std::string, std::vector<std::string>> seen;
  std::vector<std::string> first;
  for (const json& l : p.lines) {
    if (!l.contains("seen")) continue;
    const std::string line = l.value("session", "main") + " " + l["seen"].get<std::string>();
    seen[l.value("session", "main")].push_back(l["seen"]);
    if (first.size() < 5) first.push_back(line);
  }
  EXPECT_EQ(first, (std::vector<std::string>{"main [Prueba] opened", "main [Prueba] press ?Tomar",
                                             "b [Prueba] opened", "b [Prueba] press ?Esperar",
                                             "main [Prueba] press ?Soltar"}));
  EXPECT_EQ(seen["main"], (std::vector<std::string>{"[Prueba] opened", "[Prueba] press ?Tomar",
                                                    "[Prueba] press ?Soltar",
                                                    "[Prueba] closeWindow", "[Prueba] closed"}));
  EXPECT_EQ(seen["b"],
            (std::vector<std::string>{"[Prueba] opened", "[Prueba] press ?Esperar",
                                      "[Hecho] opened", "[Hecho] press ?OK", "[Hecho] closed",
                                      "[Prueba] closeWindow", "[Prueba] closed"}));
}

// What a report leaves: the texts of the page its preview shows, in order, and the files of the
// user's output folder, by name; a call hands its window the mode letter.
TEST(PlayVocabulary, ThePreviewsPageTheOutputFilesAndTheModeOfACall) {
  ::setenv("PAVRQ_OUTPUT_DIR", outputRoot().c_str(), 1);
  KEO::USUARIO = "demo";
  const struct {
    const char* lines;
    int exit;
    const char* failure;
  } cases[] = {
      {R"x({"expect": "page", "texts": ["Requisición Nro.", "00000001"], "absent": ["Asignaciones"]}
{"expect": "file", "file": "vista.wsy", "lines": ["#REPORT,AT(1,2,3,4)", "vista001.wmf"]}
{"expect": "file", "file": "otra.wsy", "exists": false})x",
       host::kPlayPassed, ""},
      {R"({"expect": "page", "texts": ["00000001", "Requisición Nro."]})", host::kPlayFailed,
       "line 2 (expectAt page (2 texts)) in [Vista Previa]: expected the page to show "
       "\"Requisición Nro.\" after the texts before it; it shows \"Requisiciones\", "
       "\"Requisición Nro.\", \"00000001\", \"Observaciones :\""},
      {R"({"expect": "page", "texts": [], "absent": ["Observaciones :"]})", host::kPlayFailed,
       "line 2 (expectAt page (0 texts)) in [Vista Previa]: expected the page not to show "
       "\"Observaciones :\""},
      {R"({"expect": "file", "file": "vista.wsy", "exists": false})", host::kPlayFailed,
       "line 2 (expectAt file \"vista.wsy\") in [Vista Previa]: expected no file \"vista.wsy\", "
       "there is one"},
      {R"({"expect": "file", "file": "../vista.wsy"})", host::kPlayFailed,
       "line 2 (expectAt file \"../vista.wsy\") in [Vista Previa]: \"../vista.wsy\" is no plain "
       "file name"},
      {R"({"expect": "file", "file": "vista.wsy", "exists": false, "lines": []})",
       host::kPlayBadScript, "line 2: a file that does not exist has no \"lines\""},
      {R"({"expect": "page", "texts": "Requisición"})", host::kPlayBadScript,
       "line 2: \"texts\" is a list of texts"},
  };
  for (const auto& c : cases) {
    const Played p = playScript("{\"call\": \"PAVRQ:VISTA\"}\n" + std::string(c.lines) +
                                "\n{\"event\": \"close\"}");
    EXPECT_EQ(p.exit, c.exit) << c.lines;
    EXPECT_EQ(p.failure(), c.failure) << c.lines;
  }
  // A file is looked at after the procedure returned too.
  EXPECT_EQ(playScript("{\"call\": \"PAVRQ:VISTA\"}\n{\"event\": \"close\"}\n{\"expect\": "
                       "\"file\", \"file\": \"nada.wsy\"}")
                .failure(),
            "line 3 (expectAt file \"nada.wsy\") after the procedure returned: expected the file "
            "\"nada.wsy\", there is none");
  // The mode letter reaches the window.
  GLO::VARIABLEALFA = "";
  EXPECT_EQ(playScript(R"({"call": "PAVRQ:VISTA", "mode": "C"}
{"event": "close"})")
                .exit,
            host::kPlayPassed);
  EXPECT_EQ(GLO::VARIABLEALFA.view(), "C");
  EXPECT_EQ(
      playScript(R"({"call": "PAVRQ:VALIDAPRUEBA", "args": ["A", 3], "mode": "C"})").failure(),
      "line 1: a check takes no \"mode\"");
  std::filesystem::remove_all(outputRoot());
  ::unsetenv("PAVRQ_OUTPUT_DIR");
}

TEST(PlayVocabulary, SessionAndWaitLinesThatFail) {
  const struct {
    const char* script;
    int exit;
    const char* failure;
  } cases[] = {
      {R"({"call": "PAVRQ:FRMPRUEBA"}
{"wait": "window", "title": "Hecho"})",
       host::kPlayFailed,
       "line 2: no window \"Hecho\" waited for input within 200 ms (\"Prueba\" waits)"},
      {R"({"call": "PAVRQ:FRMPRUEBA"}
{"event": "close"}
{"session": "b", "user": "nadie"})",
       host::kPlayBadScript, "line 3: there is no user \"nadie\""},
      {R"({"session": "b"})", host::kPlayBadScript, "line 1: a new session needs \"user\""},
      {R"({"session": "b", "user": "x", "company": "C01"})", host::kPlayBadScript,
       "line 1: a session names \"company\", \"site\" and \"warehouse\" together, or none of them"},
      {"{\"call\": \"PAVRQ:FRMPRUEBA\"}\n{\"session\": \"b\", \"user\": \"x\"}\n{\"event\": "
       "\"close\"}",
       host::kPlayBadScript, "line 3: an event or expectation before any open or call"},
      {R"({"wait": -1})", host::kPlayBadScript, "line 1: \"wait\" is 0 to 600000 milliseconds"},
      {R"({"wait": "ventana"})", host::kPlayBadScript,
       "line 1: \"wait\" is a number of milliseconds or \"window\" (with \"title\")"},
      {R"({"sql": "DELETE FROM RQU", "table": "RQU"})", host::kPlayBadScript,
       "line 1: \"sql\" is a query (SELECT ...) that reads the row into the buffer"},
      {R"({"show": false})", host::kPlayBadScript, "line 1: a show line is {\"show\": true}"},
  };
  for (const auto& c : cases) {
    const Played p = playScript(c.script, {.windowWait = std::chrono::milliseconds(200)});
    EXPECT_EQ(p.exit, c.exit) << c.script;
    EXPECT_EQ(p.failure(), c.failure) << c.script;
  }
}

}  // namespace
