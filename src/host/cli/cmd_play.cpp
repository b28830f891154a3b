// `pavrq play SCRIPT`: the host without a browser. A user is signed in without a password (the
// operator at this machine runs it, with the database settings), the variables are set as a
// worker sets them, and the script's opens and calls run on a thread of each session; the
// transcript goes to stdout as JSON lines.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>

#include "gxdata/request.h"
#include "host/cli/admin_database.h"
#include "host/cli/commands.h"
#include "host/common/menu.h"
#include "host/common/procedures.h"
#include "host/common/session_identity.h"
#include "host/play/play.h"
#include "host/play/play_host.h"
#include "host/play/play_script.h"
#include "pavrq/core/module.h"

namespace host {

namespace {

struct PlayArgs {
  std::string script, connection, user, company, site, warehouse;
  bool dump = false;
};

// A menu entry by its text, else an export by its name, run on this thread with the request.
bool runTarget(const std::string& target, int request) {
  if (const MenuEntry* entry = findMenuEntry(target)) {
    const std::optional<EntryRun> run = entryRun(*entry);
    if (!run) return false;
    run->run();
    return true;
  }
  const std::optional<Procedure> procedure = findProcedure(target);
  if (!procedure) return false;
  gxdata::GLOBALREQUEST = static_cast<uint8_t>(request);
  procedure->run();
  return true;
}

// The signed-in sessions of a run by name; each one's variables become the process's while it
// goes on (the module keeps them once per process).
class Sessions {
 public:
  void add(const std::string& name, const SessionIdentity& identity) {
    std::lock_guard lock(mutex_);
    identities_[name] = identity;
  }
  std::string open(const PlaySession& s) {
    SessionIdentity identity;
    if (db::Status st = identify(s.user, s.company, s.site, s.warehouse, identity); !st.ok())
      return st.text();
    add(s.name, identity);
    return "";
  }
  void enter(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (const auto it = identities_.find(name); it != identities_.end())
      setSessionVariables(it->second);
  }

 private:
  std::mutex mutex_;
  std::map<std::string, SessionIdentity> identities_;
};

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
  Sessions sessions;
  sessions.add(kMainSession, identity);
  PlayHost host;
  host.run = runTarget;
  host.check = callCheck;
  host.readRow = readRowInto;
  host.openSession = [&sessions](const PlaySession& s) { return sessions.open(s); };
  host.enter = [&sessions](const std::string& name) { sessions.enter(name); };
  PlayOptions options;
  options.dump = a.dump;
  pavrq::INIT(nullptr, nullptr);
  const int code = play(a.script == "-" ? std::cin : file, host, std::cout, options);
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
  play->add_flag("--dump", args->dump,
                 "At a failure, print the state of the window that waited as a JSON line");
  addDatabaseOption(*play, args->connection);
  play->callback([args, &exitCode] { exitCode = runPlay(*args); });
}

}  // namespace host
