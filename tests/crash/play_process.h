// `pavrq play` and `pavrq db init` run as processes of their own for the crash and load tests:
// started, waited for or killed, with their output kept in files.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace crashtest {

// A started process; its stdout and stderr go to `out` and `err`.
struct Process {
  pid_t pid = -1;
  std::string out, err;
};

// Starts PAVRQ_BINARY with the arguments; pid -1 when it could not be started.
Process start(const std::vector<std::string>& args, const std::string& folder,
              const std::string& name);

// How a process ended.
struct Ending {
  bool exited = false;  // it returned from main
  int code = -1;        // its exit code, when it exited
  bool killed = false;  // a signal ended it
  std::string out, err;
};
Ending wait(const Process& p);

// SIGKILL now, then waits.
Ending kill(const Process& p);

// Writes a script file and answers its path.
std::string writeScript(const std::string& folder, const std::string& name,
                        const std::string& text);

// The arguments of `pavrq play SCRIPT` as the demo user at C01/S01/01 on that database.
std::vector<std::string> playArgs(const std::string& script, const std::string& database);

}  // namespace crashtest
