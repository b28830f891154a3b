// The subcommands of the `pavrq` command. Each registers itself on the command-line app; what it
// ends with becomes the process's exit code (0 done, non-zero failed, with a message on stderr).
#pragma once

namespace CLI {
class App;
}

namespace host {

// `pavrq db init [--demo] [--db CONNECTION]` and `pavrq db describe [--db CONNECTION]`.
void addDbCommand(CLI::App& app, int& exitCode);
// `pavrq user add|passwd|list`.
void addUserCommand(CLI::App& app, int& exitCode);
// `pavrq rights grant|revoke|group|workplace|field|restrict|flags`.
void addRightsCommand(CLI::App& app, int& exitCode);
// `pavrq serve [--listen HOST:PORT] [--db] [--max-workers N] [--idle-minutes M]`, and the
// hidden `pavrq worker` that `serve` starts for each session.
void addServeCommand(CLI::App& app, int& exitCode);
// `pavrq play SCRIPT --user U [--company C --site S --warehouse W] [--db]`.
void addPlayCommand(CLI::App& app, int& exitCode);

// The whole command line: parses it, runs the subcommand and answers the exit code.
int runPavrq(int argc, char** argv);

}  // namespace host
