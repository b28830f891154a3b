// The `pavrq` command: each subcommand registers itself and sets the exit code.
#include "host/commands.h"

int main(int argc, char** argv) {
  return host::runPavrq(argc, argv);
}
