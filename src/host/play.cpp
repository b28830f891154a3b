/*
 * Plays a whole script on the calling thread. The script is read first, then each run gets its own
 * display, loaded with its steps before the procedure starts. When the procedure is over, its
 * transcript is written and the run is checked for a missing target, an exception and a display
 * failure, in that order. The first of these ends the script with its exit code.
 */
#include "host/play.h"

#include <cctype>
#include <exception>
#include <nlohmann/json.hpp>
#include <ostream>

#include "host/play_script.h"
#include "host/protocol.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"

namespace host {

namespace {

using nlohmann::json;

void emit(std::ostream& out, const json& line) {
  out << wireText(line) << '\n';
}

struct Located {
  int line = 0;
  std::string failure;
};

// ScriptDisplay numbers the steps of its own run ("step 3 (press ?OK) in [...]: ...", "step 3
// never reached: ..."); a script's reader wants the line instead. A failure that names no step
// (the script ran out while the procedure still waits) belongs to the open or call.
Located locate(const std::string& failure, const PlayRun& run) {
  const std::string prefix = "step ";
  if (failure.rfind(prefix, 0) == 0) {
    size_t end = prefix.size();
    while (end < failure.size() && std::isdigit(static_cast<unsigned char>(failure[end]))) ++end;
    if (end > prefix.size()) {
      const size_t step = std::stoul(failure.substr(prefix.size(), end - prefix.size()));
      if (step >= 1 && step <= run.stepLines.size()) {
        const int line = run.stepLines[step - 1];
        return {line, "line " + std::to_string(line) + failure.substr(end)};
      }
    }
  }
  return {run.line, "line " + std::to_string(run.line) + " (" + (run.call ? "call " : "open ") +
                        run.target + "): " + failure};
}

// A line of 0 or an empty failure leaves its key out.
int finish(std::ostream& out, const char* result, int line, const std::string& failure, int code) {
  json j = {{"result", result}};
  if (line > 0) j["line"] = line;
  if (!failure.empty()) j["failure"] = failure;
  emit(out, j);
  return code;
}

}  // namespace

int play(std::istream& in, const RunProcedure& runProcedure, std::ostream& out) {
  std::string error;
  const std::optional<PlayScript> script = readPlayScript(in, error);
  if (!script) return finish(out, "bad script", 0, error, kPlayBadScript);

  for (const PlayRun& run : script->runs) {
    emit(out, {{"line", run.line}, {run.call ? "call" : "open", run.target}});
    rt::ScriptDisplay display(run.steps);
    bool ran = false;
    std::string aborted;
    {
      rt::ScopedDisplay use(display);
      try {
        ran = runProcedure(run.target);
      } catch (const std::exception& e) {
        // An exception still means that the target exists, so it must not end up as a missing
        // entry below.
        ran = true;
        aborted = e.what();
      }
    }
    display.finish();
    // Written before the verdict, so a failing run still shows what it saw.
    for (const std::string& seen : display.transcript()) emit(out, {{"seen", seen}});
    if (!ran) {
      const std::string what = run.call ? "there is no export " : "there is no menu entry ";
      return finish(out, "bad script", run.line,
                    "line " + std::to_string(run.line) + ": " + what + "\"" + run.target + "\"",
                    kPlayBadScript);
    }
    if (!aborted.empty())
      return finish(out, "failed", run.line,
                    "line " + std::to_string(run.line) + ": the procedure was aborted: " + aborted,
                    kPlayFailed);
    if (!display.passed()) {
      const Located at = locate(display.failure(), run);
      return finish(out, "failed", at.line, at.failure, kPlayFailed);
    }
  }
  return finish(out, "passed", 0, "", kPlayPassed);
}

}  // namespace host
