/*
 * Registers the commands on one parser; parsing argv runs the chosen command's callback, which
 * sets exitCode.
 */
#include <CLI/CLI.hpp>

#include "host/cli/commands.h"

namespace host {

int runPavrq(int argc, char** argv) {
  CLI::App app{"pavrq: purchase requisitions, their database and their host"};
  app.require_subcommand(1);
  int exitCode = 0;
  addDbCommand(app, exitCode);
  addUserCommand(app, exitCode);
  addRightsCommand(app, exitCode);
  addServeCommand(app, exitCode);
  addPlayCommand(app, exitCode);
  // On help or a parse error this macro itself returns from the function.
  CLI11_PARSE(app, argc, argv);
  return exitCode;
}

}  // namespace host
