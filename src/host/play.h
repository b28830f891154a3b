// The core of `pavrq play SCRIPT`: plays a script of JSON lines (play_script.h) against the
// procedures it opens or calls, without a browser, and prints the transcript as JSON lines.
//
// Each open or call runs on the current thread under a ScriptDisplay built from the steps that
// follow it; the next open or call starts when that procedure has returned. The run stops at
// the first failure, which names the script line it comes from.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace host {

// Runs a menu entry (its text, "&Solicitudes") or an exported procedure ("PAVRQ:BRWRQU") on
// the current thread and answers when it has returned; false when there is no such entry or
// export.
using RunProcedure = std::function<bool(const std::string& openOrCall)>;

enum PlayExit : int {
  kPlayPassed = 0,
  kPlayFailed = 1,     // an expectation or an action failed; the transcript says where
  kPlayBadScript = 2,  // the script does not read, or names what does not exist
};

// Every line written to `transcript` is one JSON object:
//   {"line": 1, "open": "&Solicitudes"}        a run starts ("call" for an export)
//   {"seen": "[Requisiciones] opened"}         what the run saw and did, in order
//   {"result": "passed"}                       the end: "passed", "failed" or "bad script",
//   {"result": "failed", "line": 7, "failure": "line 7 (expectValue ...) ..."}
int play(std::istream& script, const RunProcedure& run, std::ostream& transcript);

}  // namespace host
