// The core of `pavrq play SCRIPT`: plays a script of JSON lines (play_script.h) against the
// procedures it opens or calls, without a browser, and prints the transcript as JSON lines.
//
// Each session of the script (the main one, and any a `session` line opens) runs on a thread
// of its own, with its own database connection and record buffers. Its opens and calls run
// one after another on that thread, each under a ScriptDisplay that is handed the lines that
// follow it one at a time: after each line the runner waits until the procedure waits again,
// so the transcript reads in script order. The run stops at the first failure, which names
// the script line it comes from.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace host {

// Runs a menu entry (its text, "&Solicitudes") or an exported procedure ("PAVRQ:BRWRQU") on
// the current thread and answers when it has returned; false when there is no such entry or
// export.
using RunProcedure = std::function<bool(const std::string& openOrCall)>;

// Who a session is and where: the user, and the workplace (all three empty: the user's first).
struct PlaySession {
  std::string name, user, company, site, warehouse;
};

// What the runner needs of its host. Every call but `enter` comes on the session's own thread.
struct PlayHost {
  // Runs a menu entry or a procedure export with the request byte (gxdata's; 0 = none).
  std::function<bool(const std::string& target, int request)> run;
  // Calls a check export with its arguments: false with `error` when there is no such check or
  // the arguments do not fit it (nullptr: the host has no checks).
  std::function<bool(const std::string& target, const nlohmann::json& args, nlohmann::json& answer,
                     std::string& error)>
      check;
  // Reads the first row of a query into the record buffer of `table`: "" or what is wrong.
  std::function<std::string(const std::string& sql, const std::string& table)> readRow;
  // Signs a new session in: "" or why not (nullptr: the host has no sessions but the main one).
  std::function<std::string(const PlaySession& session)> openSession;
  // Makes the session's variables the process's; called on its thread each time it goes on.
  std::function<void(const std::string& session)> enter;
};

struct PlayOptions {
  bool dump = false;  // at a failure, print the state of the window that waited
  // How long {"wait": "window", ...} waits at most.
  std::chrono::milliseconds windowWait{10000};
};

enum PlayExit : int {
  kPlayPassed = 0,
  kPlayFailed = 1,     // an expectation or an action failed; the transcript says where
  kPlayBadScript = 2,  // the script does not read, or names what does not exist
};

// Every line written to `transcript` is one JSON object:
//   {"line": 1, "open": "&Solicitudes"}        a run starts ("call" for an export)
//   {"seen": "[Requisiciones] opened"}         what the run saw and did, in order
//   {"line": 5, "show": {...}}                 a show line: the state of the window that waits
//   {"line": 9, "returns": 1}                  what a check answered
//   {"dump": {...}}                            with --dump: the state at the failure
//   {"result": "passed"}                       the end: "passed", "failed" or "bad script",
//   {"result": "failed", "line": 7, "failure": "line 7 (expectValue ...) ..."}
// Lines of a session other than the main one carry "session": its name.
int play(std::istream& script, const PlayHost& host, std::ostream& transcript,
         const PlayOptions& options = {});
// A host that only runs procedures, with no requests, checks or sessions.
int play(std::istream& script, const RunProcedure& run, std::ostream& transcript);

}  // namespace host
