// The subcommands of the `pavrq` command. Each registers itself on the command-line app; what it
// ends with becomes the process's exit code (0 done, non-zero failed, with a message on stderr).
#pragma once

namespace CLI {
class App;
}

namespace host {

// `pavrq db init [--demo] [--db CONNECTION]` and `pavrq db describe [--db CONNECTION]`.
void addDbCommand(CLI::App& app, int& exitCode);

}  // namespace host
