// The scripted runner's core: scripts of JSON lines played against tiny procedures, one that
// passes, failures that name their line, and scripts that do not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "demo_form.h"
#include "host/play/play.h"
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

using demoform::FrmDemo;
using demoform::Record;

void BrwDemo() {
  rt::Window w("Requisiciones");
  const ControlId list = w.add(Control::listBox(
      "?Browse:1", {rt::column("Número", "@s4", 4), rt::column("Descripción", "@s20", 20)}));
  w.at(list).list.rows = {{{"0001", "Tornillo"}, 1}, {{"0002", "Tuerca"}, 2}};
  while (!w.closed())
    if (rt::display().nextEvent(w).kind == EventKind::CloseWindow) w.close();
}

struct Played {
  int exit = -1;
  std::vector<json> lines;
  const json& result() const { return lines.back(); }
};

Played playScript(const std::string& script, Record& record) {
  std::istringstream in(script);
  std::ostringstream out;
  Played p;
  p.exit = host::play(
      in,
      [&](const std::string& target) {
        if (target == "PAVRQ:FRMDEMO")
          FrmDemo(record);
        else if (target == "&Solicitudes")
          BrwDemo();
        else
          return false;
        return true;
      },
      out);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) p.lines.push_back(json::parse(line));
  return p;
}

const char* const kPassing = R"(# registers a requisition, then looks at the list
{"call": "PAVRQ:FRMDEMO"}
{"expect": "title", "text": "Registro de Requisición"}
{"expect": "value", "control": "?RQU:USUARIO", "value": "E000"}
{"event": "accept", "control": "?RQU:USUARIO", "value": "E001"}
{"event": "accept", "control": "?RQUI:Q_SOLICITADA", "value": "3"}
{"expect": "value", "control": "?RQUI:Q_SOLICITADA", "value": "3.00"}
{"expect": "enabled", "control": "?OK"}
{"event": "press", "control": "?OK"}
{"expect": "message", "text": "Grabar ?|Se guardan los cambios", "caption": "Confirmar", "icon": "Question", "buttons": ["Yes", "No"], "answer": "Yes"}

{"open": "&Solicitudes"}
{"expect": "rows", "control": "?Browse:1", "rows": [["0001", "Tornillo"], ["0002"]]}
{"event": "pick", "control": "?Browse:1", "row": 2}
{"expect": "selected", "control": "?Browse:1", "row": 2}
{"event": "close"}
)";

TEST(Play, APassingScriptRunsEachOpenAndCallAndPrintsItsTranscript) {
  Record r;
  const Played p = playScript(kPassing, r);
  EXPECT_EQ(p.exit, host::kPlayPassed);
  ASSERT_FALSE(p.lines.empty());
  EXPECT_EQ(p.lines.front(), json({{"line", 2}, {"call", "PAVRQ:FRMDEMO"}}));
  EXPECT_EQ(p.result(), json({{"result", "passed"}}));
  EXPECT_TRUE(r.saved);
  EXPECT_EQ(r.usuario, "E001");

  std::vector<std::string> seen;
  bool openedList = false;
  for (const json& line : p.lines) {
    if (line.contains("seen")) seen.push_back(line["seen"]);
    if (line == json({{"line", 12}, {"open", "&Solicitudes"}})) openedList = true;
  }
  EXPECT_TRUE(openedList);
  EXPECT_NE(
      std::find(seen.begin(), seen.end(), "[Registro de Requisición] type ?RQU:USUARIO \"E001\""),
      seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(),
                      "message \"Grabar ?|Se guardan los cambios\" caption \"Confirmar\" -> Yes"),
            seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "[Requisiciones] pickRow ?Browse:1 2"), seen.end());
}

TEST(Play, AFailingExpectationStopsTheRunAndNamesItsLine) {
  std::string script = kPassing;
  script.replace(script.find("\"value\": \"E000\""), 15, "\"value\": \"E999\"");
  Record r;
  const Played p = playScript(script, r);
  EXPECT_EQ(p.exit, host::kPlayFailed);
  EXPECT_EQ(p.result()["result"], "failed");
  EXPECT_EQ(p.result()["line"], 4);
  EXPECT_EQ(p.result()["failure"],
            "line 4 (expectValue ?RQU:USUARIO \"E999\") in [Registro de Requisición]: expected "
            "value \"E999\", shown \"E000\"");
  for (const json& line : p.lines) EXPECT_FALSE(line.contains("open")) << "the list never runs";
  EXPECT_FALSE(r.saved);
}

TEST(Play, StepsTheProcedureNeverReachesOrAScriptThatRunsOutFail) {
  const struct {
    const char* script;
    int line;
    const char* failure;
  } cases[] = {
      {R"({"open": "&Solicitudes"}
{"event": "close"}
{"event": "press", "control": "?OK"})",
       3, "line 3 never reached: press ?OK"},
      {R"({"open": "&Solicitudes"})", 1,
       "line 1 (open &Solicitudes): the procedure waits in [Requisiciones] but the script has no "
       "more steps"},
      {R"({"open": "&Solicitudes"}
{"event": "pick", "control": "?Browse:1", "row": 5})",
       2, "line 2 (pickRow ?Browse:1 5) in [Requisiciones]: ?Browse:1 shows 2 rows, no row 5"},
  };
  for (const auto& c : cases) {
    Record r;
    const Played p = playScript(c.script, r);
    EXPECT_EQ(p.exit, host::kPlayFailed) << c.script;
    EXPECT_EQ(p.result()["line"], c.line) << c.script;
    EXPECT_EQ(p.result()["failure"], c.failure) << c.script;
  }
}

TEST(Play, AScriptThatDoesNotReadIsABadScriptNamingItsLine) {
  const struct {
    const char* script;
    const char* failure;
  } cases[] = {
      {"", "the script opens no menu entry and calls no export"},
      {"{\"call\": \"PAVRQ:FRMDEMO\"}\nnot json",
       "line 2 column 2: not JSON: syntax error while parsing value - invalid literal; last "
       "read: 'no'"},
      {"{\"call\": \"PAVRQ:FRMDEMO\"}\n{\"event\": \"accept\", \"control\": \"?X\", \"value\": "
       "\"\\ud800\"}",
       "line 2 column 54: not JSON: syntax error while parsing value - invalid string: surrogate "
       "U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\ud800\"'"},
      // A number beyond a double is refused as the others are, not thrown out of the reader.
      {"{\"call\": \"PAVRQ:FRMDEMO\"}\n{\"wait\": 1e400}",
       "line 2: not JSON: number overflow parsing '1e400'"},
      {"[1]", "line 1: a line is a JSON object"},
      {R"({"event": "press", "control": "?OK"})",
       "line 1: an event or expectation before any open or call"},
      {R"({"open": "&Solicitudes", "call": "PAVRQ:FRMDEMO"})",
       "line 1: a line opens a menu entry or calls an export, not both"},
      {"{\"call\": \"PAVRQ:FRMDEMO\"}\n{\"expect\": \"colour\"}",
       "line 2: unknown expectation \"colour\""},
      {"{\"call\": \"PAVRQ:FRMDEMO\"}\n{\"expect\": \"hidden\", \"control\": \"?X\", \"hidden\": "
       "1}",
       "line 2: \"hidden\" of a hidden expectation must be true or false"},
      {"{\"call\": \"PAVRQ:FRMDEMO\"}\n{\"expect\": \"value\", \"control\": \"?X\"}",
       "line 2: a value expectation needs \"value\""},
      {"{\"call\": \"PAVRQ:FRMDEMO\"}\n{\"expect\": \"message\", \"text\": \"x\", \"answer\": "
       "\"Maybe\"}",
       "line 2: \"Maybe\" is not a message box button"},
      {"{\"call\": \"PAVRQ:FRMDEMO\"}\n{\"expect\": \"title\", \"event\": \"close\"}",
       "line 2: a line is an event or an expectation, not both"},
      {"{\"call\": \"PAVRQ:FRMDEMO\"}\n{\"event\": \"press\", \"control\": 3}",
       "line 2: a script names a control by its use label, not by its id"},
      {"{\"call\": \"PAVRQ:NADA\"}", "line 1: there is no export \"PAVRQ:NADA\""},
  };
  for (const auto& c : cases) {
    Record r;
    const Played p = playScript(c.script, r);
    EXPECT_EQ(p.exit, host::kPlayBadScript) << c.script;
    EXPECT_EQ(p.result()["result"], "bad script") << c.script;
    EXPECT_EQ(p.result()["failure"], c.failure) << c.script;
  }
}

}  // namespace
