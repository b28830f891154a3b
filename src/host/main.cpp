// The `pavrq` command: each subcommand registers itself and sets the exit code.
#include <CLI/CLI.hpp>

#include "host/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"pavrq: purchase requisitions, their database and their host"};
  app.require_subcommand(1);
  int exitCode = 0;
  host::addDbCommand(app, exitCode);
  CLI11_PARSE(app, argc, argv);
  return exitCode;
}
