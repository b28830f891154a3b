// The script format of `pavrq play`: JSON lines. A line opens a menu entry ({"open":
// "&Solicitudes"}) or calls an export ({"call": "PAVRQ:BRWRQU"}, with a "request" or, for a
// check, its "args"), plays an event of the window protocol ({"event": "press", "control":
// "?OK"}), states an expectation ({"expect": "value", "control": "?RQU:ESTADO", "value": "1"}),
// shows the state ({"show": true}), reads a row into a buffer ({"sql": ..., "table": "RQU"}),
// opens or switches a session ({"session": "b", "user": ...}) or waits ({"wait": 200}). Blank
// lines and lines that begin with "#" are skipped. docs/protocol.md lists every line.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/window/script_step.h"

namespace host {

// The name of the session a script starts in.
inline constexpr const char* kMainSession = "main";

// One line of a script that does something, in script order.
struct PlayItem {
  enum class Kind {
    Run,         // target, call, request or args: an open or a call
    Steps,       // steps: an event or an expectation, for the session's current run
    Returns,     // value: what the check called just before answered
    Sql,         // sql, table: the first row of a query into a table's buffer
    Session,     // session, user, company, site, warehouse: open or switch a session
    WaitMs,      // ms
    WaitWindow,  // text: a window with this title waits for input
  };
  Kind kind = Kind::Steps;
  int line = 0;                        // counted from 1
  std::string session;                 // the session it belongs to (kMainSession first)
  std::string target;                  // Run: the menu entry text or the export name
  bool call = false;                   // Run: an export ("call"); else a menu entry ("open")
  std::string request;                 // Run: "insert", "change", "delete", "view", "select" or ""
  std::optional<nlohmann::json> args;  // Run: a check's arguments (an array)
  std::string mode;                    // Run: the mode letter a call hands its window
                                       // (GLO:VARIABLEALFA, as a menu entry does); "" for none
  std::vector<rt::Step> steps;         // Steps
  nlohmann::json value;                // Returns
  std::string text;                    // Sql: the statement; WaitWindow: the title
  std::string table;                   // Sql
  std::string user, company, site, warehouse;  // Session (all empty: a switch)
  int ms = 0;                                  // WaitMs
};

struct PlayScript {
  std::vector<PlayItem> items;
};

// The steps of one event or expectation line; nullopt with `error` when it is neither or it
// is malformed. (An expectation of a message or a stop message may carry its answer: two
// steps.)
std::optional<std::vector<rt::Step>> stepsOfLine(const nlohmann::json& line, std::string& error);

// Reads a whole script; nullopt with `error` naming the line ("line 4: ...", "line 4 column
// 17: ..." when the line is no JSON).
std::optional<PlayScript> readPlayScript(std::istream& in, std::string& error);

// The request a "request" names: the request byte, or -1 when it names none.
int requestCode(const std::string& request);

}  // namespace host
