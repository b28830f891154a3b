/*
 * Turns the JSON lines of a script into an ordered list of PlayItems, or into one error message.
 * readPlayScript walks the stream, picks a reader by the field a line holds, and carries what
 * later lines depend on: the current session, the sessions known so far and those that have had a
 * run. The readers pull values through a Fields object that gathers the failure; refuseUnknown
 * comes after the last field is read, and a result counts only if the Fields is still ok. The
 * first bad line ends the reading and no partial script comes back.
 */
#include "host/play/play_script.h"

#include <algorithm>
#include <istream>
#include <set>

#include "host/play/play_outputs.h"
#include "host/protocol/protocol.h"
#include "host/protocol/protocol_fields.h"
#include "runtime/text.h"

namespace host {

namespace {

using nlohmann::json;

// The other fields keep their defaults, so a reader sets only what its line gives.
rt::Step stepOf(rt::StepKind kind) {
  rt::Step s;
  s.kind = kind;
  return s;
}

// Expectations name controls by use label, as the script's events do.
std::string useLabel(Fields& f) {
  // After a refusal the use label is still returned, whatever it holds; the caller sees that `f`
  // is no longer ok and drops the steps.
  const ControlRef ref = f.control();
  if (ref.byId()) f.fail("a script names a control by its use label, not by its id");
  return ref.use;
}

// All or nothing: one element that is not a text makes the whole list nullopt, while an empty
// array is a valid empty list. It reports nothing itself, so each caller words the failure for its
// own field.
std::optional<std::vector<std::string>> texts(const json& cells) {
  if (!cells.is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const json& c : cells) {
    if (!c.is_string()) return std::nullopt;
    out.push_back(c.get<std::string>());
  }
  return out;
}

// Each inner list becomes one row of the step, cell for cell. An empty "rows" is accepted and
// leaves the step without rows.
void readRows(Fields& f, rt::Step& s) {
  const json* rows = f.raw("rows", true);
  if (!rows) return;
  if (!rows->is_array()) return f.fail("\"rows\" is a list of rows, each a list of texts");
  for (const json& row : *rows) {
    std::optional<std::vector<std::string>> cells = texts(row);
    if (!cells) return f.fail("\"rows\" is a list of rows, each a list of texts");
    s.rows.push_back(std::move(*cells));
  }
  // Optional, but once given it must name at least one field: [] is refused rather than taken as
  // "not given".
  if (const json* columns = f.raw("columns", false)) {
    std::optional<std::vector<std::string>> names = texts(*columns);
    if (!names || names->empty())
      return f.fail("\"columns\" is a list of the fields the columns show (\"?RQU:NRO_RQU\")");
    s.columns = std::move(*names);
  }
}

// Drop-list entries: texts, or {"text": ..., "value": ...} to check the value too.
void readEntries(Fields& f, rt::Step& s) {
  // The number of cells tells the two forms apart later: "Activo" becomes the row {"Activo"}, and
  // {"text": "Activo", "value": "1"} becomes {"Activo", "1"}. Both forms may be mixed in one list.
  const json* entries = f.raw("entries", true);
  if (!entries) return;
  const char* shape = "\"entries\" is a list of texts or of {\"text\": ..., \"value\": ...}";
  if (!entries->is_array()) return f.fail(shape);
  for (const json& e : *entries) {
    if (e.is_string()) {
      // The object form must have exactly its two fields. refuseUnknown is called for the line's
      // own object, so a stray field inside an entry has to be caught here, by the size.
      s.rows.push_back({e.get<std::string>()});
    } else if (e.is_object() && e.size() == 2 && e.contains("text") && e.contains("value") &&
               e["text"].is_string() && e["value"].is_string()) {
      s.rows.push_back({e["text"].get<std::string>(), e["value"].get<std::string>()});
    } else {
      return f.fail(shape);
    }
  }
}

// Column groups: {"header": "Stock", "first": 3, "last": 5} each.
void readGroups(Fields& f, rt::Step& s) {
  // The numbers travel as texts because a step's rows hold texts: {"header": "Stock", "first": 3,
  // "last": 5} becomes the row {"Stock", "3", "5"}. Whoever compares the rows must keep to that
  // order.
  const json* groups = f.raw("groups", true);
  if (!groups) return;
  const char* shape = "\"groups\" is a list of {\"header\": ..., \"first\": n, \"last\": n}";
  if (!groups->is_array()) return f.fail(shape);
  for (const json& g : *groups) {
    // The order of the tests matters: `g` is const, and operator[] on a const object requires the
    // key to exist, so contains() comes before each lookup.
    if (!g.is_object() || g.size() != 3 || !g.contains("header") || !g["header"].is_string() ||
        !g.contains("first") || !g["first"].is_number_integer() || !g.contains("last") ||
        !g["last"].is_number_integer())
      return f.fail(shape);
    s.rows.push_back({g["header"].get<std::string>(), std::to_string(g["first"].get<int>()),
                      std::to_string(g["last"].get<int>())});
  }
}

// A list of texts, one a row of the step: a popup menu's entries, the icon files of a column.
void readTextRows(Fields& f, rt::Step& s, const char* field, const char* shape) {
  // Each text becomes a row of one cell, so the position in the list is the row's position. The
  // caller passes the complaint in `shape`, since the same reader serves fields with different
  // meanings.
  const json* list = f.raw(field, true);
  if (!list) return;
  const std::optional<std::vector<std::string>> items = texts(*list);
  if (!items) return f.fail(shape);
  for (const std::string& item : *items) s.rows.push_back({item});
}

// The file opened last: by its path, or by its name alone ("" = none opened); with "lines",
// what it holds, and then the file may go unnamed.
void readOpenFile(Fields& f, rt::Step& s) {
  // Read before "file", because whether "file" is required depends on it.
  if (const json* lines = f.raw("lines", false)) {
    const std::optional<std::vector<std::string>> given = texts(*lines);
    if (!given) return f.fail("\"lines\" of an openFile expectation is a list of texts");
    s.lines = *given;
  }
  // An empty list of lines still counts as given, so {"lines": []} may leave the file unnamed.
  // `flag` records whether "file" was there, which `text` alone cannot tell: it is "" both for a
  // file left out and for "file": "", the claim that none was opened.
  const std::optional<std::string> file = f.text("file", !s.lines);
  s.flag = file.has_value();
  s.text = file.value_or("");
}

// A message expectation: its text, and what else is given of the box; its answer when given.
void readMessage(Fields& f, std::vector<rt::Step>& steps) {
  // `s` refers into `steps`, and a push_back may move the vector's elements. That is why the
  // answer, which adds a second step, is handled last: nothing may touch `s` after it.
  rt::Step& s = steps.back();
  s.text = f.text("text", true).value_or("");
  s.caption = f.text("caption", false);
  // An unknown icon name fails without returning; the remaining fields are still read, but the
  // caller discards the result.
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
    // The names are joined into one set, so their order and repeats do not matter. buttonFromName
    // gives None for a name it does not know, which is why None is refused for a single name; an
    // empty list does store None as the set.
    rt::Button set = rt::Button::None;
    for (const std::string& name : *names) {
      const rt::Button b = rt::buttonFromName(name);
      if (b == rt::Button::None) return f.fail("\"" + name + "\" is not a message box button");
      set = set | b;
    }
    s.buttons = set;
  }
  if (const auto name = f.text("default", false)) {
    const rt::Button b = rt::buttonFromName(*name);
    if (b == rt::Button::None) return f.fail("\"" + *name + "\" is not a message box button");
    s.defaultButton = b;
  }
  // The answer becomes a step of its own right behind the expectation, so the message is checked
  // first and answered next.
  if (const auto answer = f.text("answer", false)) {
    rt::Step a = stepOf(rt::StepKind::Answer);
    a.button = rt::buttonFromName(*answer);
    if (a.button == rt::Button::None)
      return f.fail("\"" + *answer + "\" is not a message box button");
    steps.push_back(std::move(a));
  }
}

// Works like readMessage, but a stop message has only two answers, each with its own step kind
// instead of a button. Without "answer" only the expectation is made.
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
// The names are what a script writes after "expect", and they must be unique, since the lookup
// takes the last match. A new entry also needs a case in the switch of expectation(); without one
// it lands in `default`, where no field of its own is read. "page" and "file" are not here because
// outputExpectation builds their steps.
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
    {"refused", rt::StepKind::ExpectRefused},
    {"entries", rt::StepKind::ExpectEntries},
    {"groups", rt::StepKind::ExpectGroups},
    {"headerOffset", rt::StepKind::ExpectHeaderOffset},
    {"popup", rt::StepKind::ExpectPopup},
    {"icons", rt::StepKind::ExpectIcons},
    {"picture", rt::StepKind::ExpectPicture},
};

// A list of texts named `name`, or nullopt (with the failure in `f`) when it is none.
std::optional<std::vector<std::string>> textList(Fields& f, const char* name, bool required) {
  // Nullopt has two meanings for an optional list, absent or malformed, so the caller must ask
  // f.ok() before it takes nullopt as absent.
  const json* list = f.raw(name, required);
  if (!list) return std::nullopt;
  std::optional<std::vector<std::string>> out = texts(*list);
  if (!out) f.fail("\"" + std::string(name) + "\" is a list of texts");
  return out;
}

// What a report wrote: {"expect": "page", "texts": [...], "absent": [...]} on the preview's
// page, {"expect": "file", "file": "x.wsy", "lines": [...]} or "exists": false on a file of
// the user's output folder.
std::optional<std::vector<rt::Step>> outputExpectation(const json& line, const std::string& what,
                                                       std::string& error) {
  Fields f(line, what + " expectation");
  // The result is not used: the name was read by the caller, and asking for it here lets
  // refuseUnknown count "expect" among the known fields.
  f.has("expect");
  std::optional<rt::Step> step;
  if (what == "page") {
    // Required, so a nullopt comes with a failure in `f`; the f.ok() test below is what allows
    // `shown` to be dereferenced.
    std::optional<std::vector<std::string>> shown = textList(f, "texts", true);
    std::optional<std::vector<std::string>> absent = textList(f, "absent", false);
    if (f.ok())
      step = expectPageTexts(std::move(*shown), absent.value_or(std::vector<std::string>{}));
  } else {
    const std::string name = f.text("file", true).value_or("");
    // Left out, "exists" means true: {"expect": "file", "file": "x.wsy"} only asks that the file
    // be there.
    const bool exists = f.flag("exists").value_or(true);
    std::optional<std::vector<std::string>> lines = textList(f, "lines", false);
    // Even an empty "lines" is refused here, because it claims that there is a file with no lines.
    if (f.ok() && !exists && lines) f.fail("a file that does not exist has no \"lines\"");
    if (f.ok()) step = expectOutputFile(name, exists, std::move(lines));
  }
  if (f.ok()) f.refuseUnknown();
  if (!f.ok()) {
    error = f.error();
    return std::nullopt;
  }
  // `step` is set whenever `f` is ok at this point, since both branches fill it under that same
  // condition.
  return std::vector<rt::Step>{std::move(*step)};
}

std::optional<std::vector<rt::Step>> expectation(const json& line, std::string& error) {
  // `line` is const, so the key must exist; stepsOfLine calls this only after contains("expect").
  const json& name = line["expect"];
  if (!name.is_string()) {
    error = "\"expect\" names an expectation";
    return std::nullopt;
  }
  const std::string what = name.get<std::string>();
  // Must come before the table lookup, which would call these two names unknown.
  if (what == "page" || what == "file") return outputExpectation(line, what, error);
  const ExpectName* found = nullptr;
  for (const ExpectName& e : kExpectations)
    if (e.name == what) found = &e;
  if (!found) {
    error = "unknown expectation \"" + what + "\"";
    return std::nullopt;
  }
  Fields f(line, what + " expectation");
  f.has("expect");
  // The vector starts with the one step of the expectation. Only readMessage and readStop may add
  // a second one, and `s` must not be used once they have.
  std::vector<rt::Step> steps{stepOf(found->kind)};
  rt::Step& s = steps.back();
  switch (found->kind) {
    case rt::StepKind::Window:
    case rt::StepKind::ExpectClipboard:
      s.text = f.text("text", true).value_or("");
      break;
    case rt::StepKind::ExpectOpenFile:
      readOpenFile(f, s);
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
      // The field has the same name as the expectation, so the table's name serves as the key.
      // data() is passed without a length, which works because the names are string literals and
      // end in a null; a table entry cut from a longer text would break this.
      s.flag = f.flag(found->name.data()).value_or(true);
      break;
    case rt::StepKind::ExpectFocus:
      s.control = useLabel(f);
      break;
    case rt::StepKind::ExpectRefused:
      s.control = useLabel(f);
      s.text = f.text("text", false).value_or("");  // what the refusal says, when given
      break;
    case rt::StepKind::ExpectEntries:
      s.control = useLabel(f);
      readEntries(f, s);
      break;
    case rt::StepKind::ExpectGroups:
      s.control = useLabel(f);
      readGroups(f, s);
      break;
    case rt::StepKind::ExpectPopup:
      s.control = useLabel(f);
      readTextRows(f, s, "entries", "\"entries\" of a popup expectation is a list of texts");
      break;
    case rt::StepKind::ExpectIcons:
      s.control = useLabel(f);
      // The 0 is only a filler for a missing column: the field is required, so the step is thrown
      // away in that case.
      s.column = f.integer("column", true).value_or(0);
      readTextRows(f, s, "icons", "\"icons\" is a list of icon files, \"\" for a row without one");
      break;
    case rt::StepKind::ExpectHeaderOffset:
      s.control = useLabel(f);
      s.column = f.integer("column", true).value_or(0);
      // The offset travels in `row`, as the count of rows does for rowCount; the step's kind says
      // which meaning applies.
      s.row = f.integer("offset", true).value_or(0);
      break;
    case rt::StepKind::ExpectRows:
      s.control = useLabel(f);
      readRows(f, s);
      break;
    case rt::StepKind::ExpectRowCount:
      s.control = useLabel(f);
      s.row = f.integer("count", true).value_or(0);
      break;
    case rt::StepKind::ExpectSelected:
      s.control = useLabel(f);
      s.row = f.integer("row", true).value_or(0);
      break;
    case rt::StepKind::ExpectPicture:
      s.control = useLabel(f);
      s.column = f.integer("column", false).value_or(0);
      s.text = f.text("picture", true).value_or("");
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
  // Comes after the switch because only then has each field the expectation knows been asked for.
  // It is skipped after a failure, so the first complaint is not followed by one about fields that
  // were never reached.
  if (f.ok()) f.refuseUnknown();
  if (!f.ok()) {
    error = f.error();
    return std::nullopt;
  }
  return steps;
}

struct RequestName {
  std::string_view name;
  int code;
};
constexpr RequestName kRequests[] = {
    {"insert", 1}, {"change", 2}, {"delete", 3}, {"select", 4}, {"view", 6},
};

// {"open": "&Solicitudes"}, {"call": "PAVRQ:FRMRQU", "request": "insert"} or {"call":
// "PAVRQ:VALIDAASG", "args": [...]}.
void readRun(const json& line, PlayItem& item, std::string& error) {
  // `error` stays empty on success, and readPlayScript takes any text in it as a refusal. The item
  // may then be half filled, which does not matter because it is never added to the script.
  item.kind = PlayItem::Kind::Run;
  if (line.contains("open") && line.contains("call")) {
    error = "a line opens a menu entry or calls an export, not both";
    return;
  }
  item.call = line.contains("call");
  const char* key = item.call ? "call" : "open";
  Fields f(line, std::string(key) + " line");
  item.target = f.text(key, true).value_or("");
  // An empty text passes as a text but names nothing, so it is refused separately.
  if (f.ok() && item.target.empty())
    f.fail(std::string("\"") + key + "\" names " + (item.call ? "an export" : "a menu entry"));
  // For an "open" line these fields are not asked for, so {"open": "&Solicitudes", "request":
  // "insert"} is turned down by refuseUnknown.
  if (item.call) {
    // requestCode knows no empty name, so "request": "" fails here. An empty item.request
    // therefore means that none was given, which the checks below rely on.
    if (const auto request = f.text("request", false)) {
      if (requestCode(*request) < 0)
        f.fail("\"" + *request + "\" is not a request (insert, change, delete, view, select)");
      item.request = *request;
    }
    // The mode letter of a window that has two (the range window: "C" consults).
    if (const auto mode = f.text("mode", false)) {
      if (mode->empty()) f.fail("\"mode\" is the letter the window opens in");
      item.mode = *mode;
    }
    if (const json* args = f.raw("args", false)) {
      bool fits = args->is_array();
      // When "args" is not a list, an empty array is walked in its place and `fits` stays false.
      // Nested lists, objects, booleans and nulls are refused as elements.
      for (const json& a : fits ? *args : json::array())
        fits = fits && (a.is_string() || a.is_number());
      if (!fits) f.fail("\"args\" is a list of texts and numbers");
      item.args = *args;
    }
    // It is the presence of "args" that makes a call a check, even as []: a check without
    // arguments is written with an empty list. `item.args` is therefore tested for being set, not
    // for having elements.
    if (f.ok() && item.args && !item.request.empty())
      f.fail("a call takes a \"request\" (a procedure) or \"args\" (a check), not both");
    if (f.ok() && item.args && !item.mode.empty()) f.fail("a check takes no \"mode\"");
  }
  if (f.ok()) f.refuseUnknown();
  if (!f.ok()) error = f.error();
}

// Checks only what the line can tell by itself. Whether the session is new, known or the main one
// is judged by readPlayScript, which keeps the names.
void readSession(const json& line, PlayItem& item, std::string& error) {
  item.kind = PlayItem::Kind::Session;
  Fields f(line, "session line");
  item.session = f.text("session", true).value_or("");
  if (f.ok() && item.session.empty()) f.fail("\"session\" names the session");
  item.user = f.text("user", false).value_or("");
  item.company = f.text("company", false).value_or("");
  item.site = f.text("site", false).value_or("");
  item.warehouse = f.text("warehouse", false).value_or("");
  // Counts the fields that are not empty: 0 and 3 pass, while "company" alone gives 1 and is
  // refused. An empty text counts as not given.
  const int places = !item.company.empty() + !item.site.empty() + !item.warehouse.empty();
  if (f.ok() && places != 0 && places != 3)
    f.fail("a session names \"company\", \"site\" and \"warehouse\" together, or none of them");
  if (f.ok() && places && item.user.empty()) f.fail("a session at a workplace needs \"user\"");
  if (f.ok()) f.refuseUnknown();
  if (!f.ok()) error = f.error();
}

void readWait(const json& line, PlayItem& item, std::string& error) {
  Fields f(line, "wait line");
  const json* what = f.raw("wait", true);
  // An integer waits that long and the text "window" waits for a title; 2.5 or "200" fits neither
  // and reaches the last branch. "title" is asked for only in the window form, so {"wait": 200,
  // "title": "X"} is refused as having an unknown field.
  if (what && what->is_number_integer()) {
    item.kind = PlayItem::Kind::WaitMs;
    item.ms = what->get<int>();
    if (item.ms < 0 || item.ms > 600000) f.fail("\"wait\" is 0 to 600000 milliseconds");
  } else if (what && what->is_string() && what->get<std::string>() == "window") {
    item.kind = PlayItem::Kind::WaitWindow;
    item.text = f.text("title", true).value_or("");
  } else if (what) {
    f.fail("\"wait\" is a number of milliseconds or \"window\" (with \"title\")");
  }
  if (f.ok()) f.refuseUnknown();
  if (!f.ok()) error = f.error();
}

void readSql(const json& line, PlayItem& item, std::string& error) {
  item.kind = PlayItem::Kind::Sql;
  Fields f(line, "sql line");
  item.text = f.text("sql", true).value_or("");
  item.table = f.text("table", true).value_or("");
  // It reads a row: a query, nothing that writes.
  std::string head = rt::upper(item.text.substr(0, item.text.find_first_of(" \t\n(")));
  // `head` is the text up to the first blank or parenthesis, in upper case: "select * from T"
  // gives SELECT. A statement that begins with a blank gives an empty head and is refused too.
  if (f.ok() && head != "SELECT" && head != "WITH")
    f.fail("\"sql\" is a query (SELECT ...) that reads the row into the buffer");
  if (f.ok()) f.refuseUnknown();
  if (!f.ok()) error = f.error();
}

void readReturns(const json& line, PlayItem& item, std::string& error) {
  item.kind = PlayItem::Kind::Returns;
  Fields f(line, "returns expectation");
  f.has("expect");
  if (const json* value = f.raw("value", true)) {
    if (!value->is_string() && !value->is_number())
      f.fail("\"value\" of a returns expectation is a text or a number");
    // Kept as JSON, so the text "1" and the number 1 remain different until they are compared.
    item.value = *value;
  }
  if (f.ok()) f.refuseUnknown();
  if (!f.ok()) error = f.error();
}

// "line 3 column 17: ..." from the JSON reader's complaint.
std::string jsonError(const json::parse_error& e, const std::string& text) {
  // The reader's message holds a prefix and a position of its own. The search starts at "column"
  // so that the cut falls after the position's colon and keeps only the reason; when either is not
  // found, the whole message stays.
  std::string why = e.what();
  const size_t colon = why.find(": ", why.find("column"));
  if (colon != std::string::npos) why = why.substr(colon + 2);
  // Keeps the column between 1 and one past the end of the line: for a line of 10 characters that
  // breaks off too soon, at most 11. The result must begin with "column ", since failAt looks for
  // that.
  const size_t column = std::min<size_t>(e.byte == 0 ? 1 : e.byte, text.size() + 1);
  return "column " + std::to_string(column) + ": not JSON: " + why;
}

}  // namespace

// Names are compared exactly, case included.
int requestCode(const std::string& request) {
  for (const RequestName& r : kRequests)
    if (r.name == request) return r.code;
  return -1;
}

// The fields are tried in a fixed order: "show", then "expect", then "event". Opens, calls,
// sessions, waits, queries and "returns" are handled by readPlayScript before it gets here.
std::optional<std::vector<rt::Step>> stepsOfLine(const json& line, std::string& error) {
  if (!line.is_object()) {
    error = "a line is a JSON object";
    return std::nullopt;
  }
  if (line.contains("event") && line.contains("expect")) {
    error = "a line is an event or an expectation, not both";
    return std::nullopt;
  }
  if (line.contains("show")) {
    Fields f(line, "show line");
    const std::optional<bool> show = f.flag("show");
    // `show` is optional, and comparing it with true also catches the empty case, so only a
    // literal true passes.
    if (f.ok() && show != true) f.fail("a show line is {\"show\": true}");
    if (f.ok()) f.refuseUnknown();
    if (!f.ok()) {
      error = f.error();
      return std::nullopt;
    }
    return std::vector<rt::Step>{stepOf(rt::StepKind::Observe)};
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
  std::string session = kMainSession;
  // `sessions` and `running` differ on purpose: a session can be known without having run
  // anything, and it then takes no events or expectations yet.
  std::set<std::string> sessions = {kMainSession}, running;  // running: has had an open or call
  // `number` is captured by reference, so the message names the line being read at the time of the
  // call.
  auto failAt = [&](const std::string& what) {
    error = "line " + std::to_string(number) + (what.rfind("column ", 0) == 0 ? " " : ": ") + what;
    return std::nullopt;
  };
  while (std::getline(in, text)) {
    ++number;
    // "\r" counts as blank, so an empty line of a file with CRLF endings is skipped. Skipped lines
    // are still counted, which keeps the numbers those of the file.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    json line;
    // parse_error derives from json::exception, so its handler has to come first; it alone carries
    // the byte from which the column is made.
    try {
      line = json::parse(text);
    } catch (const json::parse_error& e) {
      return failAt(jsonError(e, text));
    } catch (const json::exception& e) {
      // A number too large for a double: the reader names no column for it.
      std::string why = e.what();
      // Drops the bracketed identifier in front of the message, up to and including "] "; without
      // one, nothing is erased.
      why.erase(0, why.find("] ") == std::string::npos ? 0 : why.find("] ") + 2);
      return failAt("not JSON: " + why);
    }
    if (!line.is_object()) return failAt("a line is a JSON object");
    PlayItem item;
    item.line = number;
    // The line belongs to the session current so far; readSession replaces this with the name it
    // reads.
    item.session = session;
    std::string why;
    const bool run = line.contains("open") || line.contains("call");
    if (run) {
      readRun(line, item, why);
    } else if (line.contains("session")) {
      readSession(line, item, why);
      if (why.empty()) {
        // A user is what separates opening from switching: {"session": "b", "user": "U"} opens b
        // once, and a later {"session": "b"} returns to it. Going back to the main session takes
        // its name alone.
        const bool known = sessions.count(item.session) > 0;
        const bool named = !item.user.empty();
        if (item.session == kMainSession && named)
          why = "the main session is the command's: it names no user";
        else if (known && named)
          why = "session \"" + item.session +
                "\" is open already: switch to it with {\"session\": \"" + item.session + "\"}";
        else if (!known && !named)
          why = "a new session needs \"user\"";
        // Holds for the lines that follow until the next session line. If `why` was set just
        // above, the reading ends below and the change has no effect.
        session = item.session;
        sessions.insert(item.session);
      }
    } else if (line.contains("wait")) {
      readWait(line, item, why);
    } else if (line.contains("sql")) {
      readSql(line, item, why);
    } else if (line.contains("expect") && line["expect"] == "returns") {
      readReturns(line, item, why);
      // The item right before must be the check itself. Comment lines in between do no harm, as
      // they make no item, but a wait, a query or a second "returns" does. The pointer is used
      // before the push_back below, which could invalidate it.
      const PlayItem* before = script.items.empty() ? nullptr : &script.items.back();
      if (why.empty() && (!before || before->kind != PlayItem::Kind::Run || !before->args ||
                          before->session != session))
        why = "a returns expectation follows a call with \"args\"";
    } else {
      std::optional<std::vector<rt::Step>> steps = stepsOfLine(line, why);
      if (steps) {
        // Asked for each session: an open in "main" does not allow an event in "b". When `steps`
        // is nullopt, `why` holds the reason and is reported below.
        if (!running.count(session))
          return failAt("an event or expectation before any open or call");
        item.kind = PlayItem::Kind::Steps;
        item.steps = std::move(*steps);
      }
    }
    if (!why.empty()) return failAt(why);
    // Done only once the line has passed its checks. A check with "args" counts as a run here as
    // well.
    if (item.kind == PlayItem::Kind::Run) running.insert(session);
    script.items.push_back(std::move(item));
  }
  // Reached also by an empty script or one of waits and queries only. No line is to blame, so the
  // message carries no number.
  if (running.empty()) {
    error = "the script opens no menu entry and calls no export";
    return std::nullopt;
  }
  return script;
}

}  // namespace host
