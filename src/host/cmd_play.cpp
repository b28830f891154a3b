// `pavrq play SCRIPT`: the host without a browser. A user is signed in without a password (the
// operator at this machine runs it), the variables are set as a worker sets them, and the
// script's opens and calls run on this thread; the transcript goes to stdout as JSON lines.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <memory>

#include "gxdata/request.h"
#include "host/admin_database.h"
#include "host/commands.h"
#include "host/menu.h"
#include "host/play.h"
#include "host/procedures.h"
#include "host/session_identity.h"
#include "pavrq/core/module.h"

namespace host {

namespace {

struct PlayArgs {
  std::string script, connection, user, company, site, warehouse;
};

// A menu entry by its text, else an export by its name, run on this thread.
bool runTarget(const std::string& target) {
  if (const MenuEntry* entry = findMenuEntry(target)) {
    const std::optional<EntryRun> run = entryRun(*entry);
    if (!run) return false;
    run->run();
    return true;
  }
  const std::optional<Procedure> procedure = findProcedure(target);
  if (!procedure) return false;
  gxdata::GLOBALREQUEST = gxdata::kNoRequest;
  procedure->run();
  return true;
}

int runPlay(const PlayArgs& a) {
  const int places = !a.company.empty() + !a.site.empty() + !a.warehouse.empty();
  if (places != 0 && places != 3) {
    std::cerr << "pavrq play: name --company, --site and --warehouse together, or none of them\n";
    return kPlayBadScript;
  }
  std::ifstream file;
  if (a.script != "-") {
    file.open(a.script);
    if (!file) {
      std::cerr << "pavrq play: cannot read the script " << a.script << "\n";
      return kPlayBadScript;
    }
  }
  if (!openExistingDatabase(a.connection, "play", std::cerr)) return kPlayBadScript;
  SessionIdentity identity;
  if (db::Status st = identify(a.user, a.company, a.site, a.warehouse, identity); !st.ok()) {
    std::cerr << "pavrq play: " << st.text() << "\n";
    return kPlayBadScript;
  }
  setSessionVariables(identity);
  pavrq::INIT(nullptr, nullptr);
  const int code = play(a.script == "-" ? std::cin : file, runTarget, std::cout);
  pavrq::KILL();
  return code;
}

}  // namespace

void addPlayCommand(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<PlayArgs>();
  CLI::App* play = app.add_subcommand(
      "play",
      "Play a script of JSON lines against the module, without a browser (exit 0 "
      "passed, 1 failed, 2 bad script or arguments)");
  play->add_option("SCRIPT", args->script, "The script (- for stdin)")->required();
  play->add_option("--user", args->user, "The user the script runs as")->required();
  play->add_option("--company", args->company, "The company (default: the user's first workplace)");
  play->add_option("--site", args->site, "The site");
  play->add_option("--warehouse", args->warehouse, "The warehouse");
  addDatabaseOption(*play, args->connection);
  play->callback([args, &exitCode] { exitCode = runPlay(*args); });
}

}  // namespace host
