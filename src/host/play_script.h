// The script format of `pavrq play`: JSON lines. A line opens a menu entry ({"open":
// "&Solicitudes"}) or calls an exported procedure ({"call": "PAVRQ:BRWRQU"}), plays an event
// of the window protocol ({"event": "press", "control": "?OK"}) or states an expectation
// ({"expect": "value", "control": "?RQU:ESTADO", "value": "1"}). Blank lines and lines that
// begin with "#" are skipped. docs/protocol.md lists every line.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/window/script_step.h"

namespace host {

// One open or call with the steps that follow it, up to the next open or call.
struct PlayRun {
  std::string target;  // the menu entry text or the export name
  bool call = false;   // an export ("call"); else a menu entry ("open")
  int line = 0;        // where the open or call stands, counted from 1
  std::vector<rt::Step> steps;
  std::vector<int> stepLines;  // the line each step comes from
};

struct PlayScript {
  std::vector<PlayRun> runs;
};

// The steps of one event or expectation line; nullopt with `error` when it is neither or it
// is malformed. (An expectation of a message or a stop message may carry its answer: two
// steps.)
std::optional<std::vector<rt::Step>> stepsOfLine(const nlohmann::json& line, std::string& error);

// Reads a whole script; nullopt with `error` naming the line ("line 4: ...").
std::optional<PlayScript> readPlayScript(std::istream& in, std::string& error);

}  // namespace host
