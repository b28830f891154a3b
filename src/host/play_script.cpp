/*
 * Reads a script of JSON lines into a list of runs, each an open or a call with the steps that
 * follow it. readPlayScript first offers a line to runOf, which starts a new run; any other line
 * goes to stepsOfLine, and its steps join the latest run together with their line number.
 * Expectations are looked up by name and filled through a Fields object, whose failure becomes the
 * message. The first bad line ends the reading with its number, and a script without runs is
 * refused.
 */
#include "host/play_script.h"

#include <istream>

#include "host/protocol.h"
#include "host/protocol_fields.h"

namespace host {

namespace {

using nlohmann::json;

rt::Step stepOf(rt::StepKind kind) {
  rt::Step s;
  s.kind = kind;
  return s;
}

// Expectations name controls by use label, as the script's events do.
std::string useLabel(Fields& f) {
  // An id is refused even if it would find the control; the caller drops the step once `f` has
  // failed.
  const ControlRef ref = f.control();
  if (ref.byId()) f.fail("a script names a control by its use label, not by its id");
  return ref.use;
}

// Gives nullopt as soon as one element is not a text, and an empty list for []. The caller
// supplies the message, because only it knows the field's name.
std::optional<std::vector<std::string>> texts(const json& cells) {
  if (!cells.is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const json& c : cells) {
    if (!c.is_string()) return std::nullopt;
    out.push_back(c.get<std::string>());
  }
  return out;
}

// Rows may differ in length, as no width is checked here. Rows added before a bad one stay in `s`,
// but the failure in `f` makes expectation() discard the step.
void readRows(Fields& f, rt::Step& s) {
  const json* rows = f.raw("rows", true);
  if (!rows) return;
  if (!rows->is_array()) return f.fail("\"rows\" is a list of rows, each a list of texts");
  for (const json& row : *rows) {
    std::optional<std::vector<std::string>> cells = texts(row);
    if (!cells) return f.fail("\"rows\" is a list of rows, each a list of texts");
    s.rows.push_back(std::move(*cells));
  }
}

// A message expectation: its text, and what else is given of the box; its answer when given.
void readMessage(Fields& f, std::vector<rt::Step>& steps) {
  // A reference into `steps`: the push_back at the end can leave it dangling, so all of the
  // expectation's own fields are filled before the answer is added.
  rt::Step& s = steps.back();
  s.text = f.text("text", true).value_or("");
  s.caption = f.text("caption", false);
  if (const auto icon = f.text("icon", false)) {
    rt::Icon i = rt::Icon::None;
    if (rt::iconFromName(*icon, i))
      s.icon = i;
    else
      f.fail("\"" + *icon + "\" is not an icon (Information, Exclamation, Question, Hand)");
  }
  if (const json* buttons = f.raw("buttons", false)) {
    const std::optional<std::vector<std::string>> names = texts(*buttons);
    if (!names) return f.fail("\"buttons\" is a list of button names");
    // None is both the empty start of the set and what an unknown name gives, hence the test of
    // each name before it is joined. ["OK", "OK"] yields the same set as ["OK"].
    rt::Button set = rt::Button::None;
    for (const std::string& name : *names) {
      const rt::Button b = rt::buttonFromName(name);
      if (b == rt::Button::None) return f.fail("\"" + name + "\" is not a message box button");
      set = set | b;
    }
    s.buttons = set;
  }
  if (const auto answer = f.text("answer", false)) {
    rt::Step a = stepOf(rt::StepKind::Answer);
    a.button = rt::buttonFromName(*answer);
    if (a.button == rt::Button::None)
      return f.fail("\"" + *answer + "\" is not a message box button");
    steps.push_back(std::move(a));
  }
}

// Makes one step, or two when an answer is given: the expectation first, then GoOn or End.
void readStop(Fields& f, std::vector<rt::Step>& steps) {
  steps.back().text = f.text("text", true).value_or("");
  if (const auto answer = f.text("answer", false)) {
    if (*answer == "goOn")
      steps.push_back(stepOf(rt::StepKind::GoOn));
    else if (*answer == "end")
      steps.push_back(stepOf(rt::StepKind::End));
    else
      f.fail("a stop message is answered \"goOn\" or \"end\", not \"" + *answer + "\"");
  }
}

// The expectations by name: the step kind each one makes.
struct ExpectName {
  std::string_view name;
  rt::StepKind kind;
};
// Each name pairs with a case in the switch of expectation(). The flag expectations also use the
// name as the key of their field, so renaming "hidden" here renames the field "hidden" as well.
constexpr ExpectName kExpectations[] = {
    {"title", rt::StepKind::Window},
    {"value", rt::StepKind::ExpectValue},
    {"text", rt::StepKind::ExpectText},
    {"enabled", rt::StepKind::ExpectEnabled},
    {"hidden", rt::StepKind::ExpectHidden},
    {"required", rt::StepKind::ExpectRequired},
    {"focus", rt::StepKind::ExpectFocus},
    {"tip", rt::StepKind::ExpectTip},
    {"rows", rt::StepKind::ExpectRows},
    {"rowCount", rt::StepKind::ExpectRowCount},
    {"selected", rt::StepKind::ExpectSelected},
    {"header", rt::StepKind::ExpectHeader},
    {"message", rt::StepKind::ExpectMessage},
    {"stop", rt::StepKind::ExpectStop},
    {"clipboard", rt::StepKind::ExpectClipboard},
    {"openFile", rt::StepKind::ExpectOpenFile},
};

std::optional<std::vector<rt::Step>> expectation(const json& line, std::string& error) {
  // Needs a line known to have "expect", because operator[] on a const object must not be given a
  // missing key.
  const json& name = line["expect"];
  if (!name.is_string()) {
    error = "\"expect\" names an expectation";
    return std::nullopt;
  }
  const std::string what = name.get<std::string>();
  const ExpectName* found = nullptr;
  // Runs to the end without stopping at a match, which is harmless while the names are unique.
  for (const ExpectName& e : kExpectations)
    if (e.name == what) found = &e;
  if (!found) {
    error = "unknown expectation \"" + what + "\"";
    return std::nullopt;
  }
  Fields f(line, what + " expectation");
  // Called for its effect only: "expect" must count as asked for when refuseUnknown looks over the
  // line.
  f.has("expect");
  std::vector<rt::Step> steps{stepOf(found->kind)};
  rt::Step& s = steps.back();
  switch (found->kind) {
    case rt::StepKind::Window:
    case rt::StepKind::ExpectClipboard:
      s.text = f.text("text", true).value_or("");
      break;
    case rt::StepKind::ExpectOpenFile:
      s.text = f.text("file", true).value_or("");
      break;
    case rt::StepKind::ExpectValue:
      s.control = useLabel(f);
      s.text = f.text("value", true).value_or("");
      break;
    case rt::StepKind::ExpectText:
      s.control = useLabel(f);
      s.text = f.text("text", true).value_or("");
      break;
    case rt::StepKind::ExpectTip:
      s.control = useLabel(f);
      s.text = f.text("tip", true).value_or("");
      break;
    case rt::StepKind::ExpectEnabled:
    case rt::StepKind::ExpectHidden:
    case rt::StepKind::ExpectRequired:
      // {"expect": "hidden", "control": "?X"} means hidden; "hidden": false says shown.
      s.control = useLabel(f);
      // Left out, the flag is true, so {"expect": "enabled", "control": "?OK"} means enabled.
      // data() relies on the name being a literal that ends in a null.
      s.flag = f.flag(found->name.data()).value_or(true);
      break;
    case rt::StepKind::ExpectFocus:
      s.control = useLabel(f);
      break;
    case rt::StepKind::ExpectRows:
      s.control = useLabel(f);
      readRows(f, s);
      break;
    case rt::StepKind::ExpectRowCount:
      s.control = useLabel(f);
      // The filler 0 never reaches a caller as a count: "count" is required, and the steps of a
      // failed line are dropped.
      s.row = f.integer("count", true).value_or(0);
      break;
    case rt::StepKind::ExpectSelected:
      s.control = useLabel(f);
      s.row = f.integer("row", true).value_or(0);
      break;
    case rt::StepKind::ExpectHeader:
      s.control = useLabel(f);
      s.column = f.integer("column", true).value_or(0);
      s.text = f.text("text", true).value_or("");
      break;
    case rt::StepKind::ExpectMessage:
      readMessage(f, steps);
      break;
    case rt::StepKind::ExpectStop:
      readStop(f, steps);
      break;
    default:
      break;
  }
  // Has to follow the switch, since fields not yet asked for would be taken for unknown ones.
  if (f.ok()) f.refuseUnknown();
  if (!f.ok()) {
    error = f.error();
    return std::nullopt;
  }
  return steps;
}

// {"open": "&Solicitudes"} or {"call": "PAVRQ:BRWRQU"}: nullopt when the line is neither.
std::optional<PlayRun> runOf(const json& line, int number, std::string& error) {
  // The result has three outcomes. Nullopt means the line is something else and should be tried as
  // steps; a run with `error` empty is good; a run with `error` set is malformed. The caller must
  // therefore look at `error` even when it gets a run.
  const bool call = line.contains("call");
  if (!call && !line.contains("open")) return std::nullopt;
  const char* key = call ? "call" : "open";
  PlayRun run;
  run.call = call;
  run.line = number;
  // No second field is allowed, so a line with both "open" and "call" fails by its size.
  // is_string() stands before get(), which would throw on another type.
  if (line.size() != 1 || !line[key].is_string() || line[key].get<std::string>().empty()) {
    error = std::string(call ? "a " : "an ") + key + " line is {\"" + key + "\": \"" +
            (call ? "PAVRQ:EXPORT" : "menu entry") + "\"} and nothing else";
    return run;
  }
  run.target = line[key].get<std::string>();
  return run;
}

}  // namespace

// Expects that opens and calls were taken out before; one that arrives here gets the message for a
// line that is neither event nor expectation.
std::optional<std::vector<rt::Step>> stepsOfLine(const json& line, std::string& error) {
  if (!line.is_object()) {
    error = "a line is a JSON object";
    return std::nullopt;
  }
  if (line.contains("event") && line.contains("expect")) {
    error = "a line is an event or an expectation, not both";
    return std::nullopt;
  }
  if (line.contains("expect")) return expectation(line, error);
  if (!line.contains("event")) {
    error = "a line is an event (\"event\"), an expectation (\"expect\"), an open or a call";
    return std::nullopt;
  }
  const std::optional<Incoming> event = parseEvent(line, error);
  if (!event) return std::nullopt;
  return stepsOf(*event, error);
}

std::optional<PlayScript> readPlayScript(std::istream& in, std::string& error) {
  PlayScript script;
  std::string text;
  int number = 0;
  auto failAt = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, text)) {
    ++number;
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    // Exceptions are turned off, so bad JSON comes back as a discarded value. It must be tested
    // before anything else is asked of `line`.
    const json line = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (line.is_discarded()) return failAt("not a JSON object");
    if (!line.is_object()) return failAt("a line is a JSON object");
    std::string why;
    // Runs come first because they decide where the following steps belong. `why` is checked
    // inside, as a malformed run also arrives as a value.
    if (std::optional<PlayRun> run = runOf(line, number, why)) {
      if (!why.empty()) return failAt(why);
      script.runs.push_back(std::move(*run));
      continue;
    }
    std::optional<std::vector<rt::Step>> steps = stepsOfLine(line, why);
    if (!steps) return failAt(why);
    // Without a run there is nothing to attach the steps to, and back() on an empty vector would
    // be undefined.
    if (script.runs.empty()) return failAt("an event or expectation before any open or call");
    PlayRun& run = script.runs.back();
    for (rt::Step& s : *steps) {
      run.steps.push_back(std::move(s));
      run.stepLines.push_back(number);
    }
  }
  // Steps before a run have been refused above, so this catches a script that is empty or holds
  // only blank and comment lines.
  if (script.runs.empty()) {
    error = "the script opens no menu entry and calls no export";
    return std::nullopt;
  }
  return script;
}

}  // namespace host
