// The `pavrq` command: each subcommand registers itself and sets the exit code.
#include "host/cli/commands.h"

int main(int argc, char** argv) {
  return host::runPavrq(argc, argv);
}
