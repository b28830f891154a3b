// `pavrq worker`: the session of one signed-in user in a process of its own (see worker.h).
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "db/database.h"
#include "host/common/connection.h"
#include "host/common/log.h"
#include "host/common/procedures.h"
#include "host/common/session_identity.h"
#include "host/worker/worker.h"
#include "host/worker/worker_server.h"
#include "keoserv/rights.h"
#include "pavrq/core/module.h"

namespace host {

namespace {

using nlohmann::json;

// Reads one line from fd 0 with plain reads, so that nothing is buffered past it.
bool readLine(std::string& line) {
  line.clear();
  char c;
  while (line.size() < 65536) {
    const ssize_t n = ::read(0, &c, 1);
    if (n <= 0) return false;
    if (c == '\n') return true;
    line += c;
  }
  return false;
}

// The first and only line for the front on stdout; afterwards stdout goes nowhere, so that a
// stray print cannot block on or break the pipe.
void tellFront(const json& line) {
  std::cout << line.dump() << std::endl;
  const int devNull = ::open("/dev/null", O_WRONLY);
  if (devNull >= 0) {
    ::dup2(devNull, 1);
    ::close(devNull);
  }
}

int failStart(const std::string& why) {
  tellFront({{"error", why}});
  logLine("worker could not start: " + why);
  return kWorkerStartFailed;
}

// What ends the session, set by whichever of its watchers sees it first.
struct Ending {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  int exitCode = kWorkerQuit;
  void end(int code) {
    std::lock_guard lock(mutex);
    if (done) return;
    done = true;
    exitCode = code;
    changed.notify_all();
  }
};

}  // namespace

int runWorker() {
  std::string line;
  if (!readLine(line)) return failStart("no parameters on stdin");
  json params = json::parse(line, nullptr, false);
  line.assign(line.size(), ' ');  // the secret is not kept twice
  if (!params.is_object()) return failStart("the parameters are not a JSON object");
  auto text = [&](const char* key) {
    const auto it = params.find(key);
    return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string secret = text("secret");
  const std::string user = text("user");
  const std::string socketPath = text("socket");
  if (secret.size() < 32) return failStart("no secret");
  if (socketPath.empty()) return failStart("no socket path");
  const auto idleEntry = params.find("idleMinutes");
  const double idleMinutes =
      idleEntry != params.end() && idleEntry->is_number() && idleEntry->get<double>() > 0
          ? idleEntry->get<double>()
          : 30.0;

  if (db::Status st = openDatabase(text("db"), true); !st.ok()) return failStart(st.text());
  SessionIdentity identity;
  if (db::Status st = identify(user, text("company"), text("site"), text("warehouse"), identity);
      !st.ok())
    return failStart(st.text());
  setSessionVariables(identity);
  pavrq::INIT(nullptr, nullptr);

  // The menu offers what is built and what the user may run; the procedure's own access check
  // still runs when it starts.
  auto mayOpen = [&identity](const MenuEntry& entry) {
    const std::optional<Procedure> p = findProcedure(entry.exportName);
    if (!p) return false;
    if (p->procedureName.empty()) return true;
    return keoserv::accessOf(identity.user, kApplication, p->procedureName).allowed;
  };
  // Shared with the watchers, which may outlive this function by a moment.
  const auto ending = std::make_shared<Ending>();
  int exitCode = kWorkerQuit;
  {
    WorkerSession session(sessionVariablesJson(identity.name), mayOpen, {});
    WorkerServer server(session, secret, [ending] { ending->end(kWorkerQuit); });
    if (!server.bind(socketPath)) {
      pavrq::KILL();
      return failStart("could not listen on its socket");
    }
    tellFront({{"listening", true}});
    logLine("worker for " + identity.user + " at " + identity.company + "/" + identity.site + "/" +
            identity.warehouse + " listens on its socket");

    std::thread serving([&] { server.serve(); });
    // The front keeps our stdin open while it lives: its end means nobody can reach us.
    std::thread([ending] {
      char c;
      while (::read(0, &c, 1) > 0) {
      }
      ending->end(kWorkerFrontGone);
    }).detach();
    const auto idle = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::ratio<60>>(idleMinutes));
    {
      std::unique_lock lock(ending->mutex);
      while (!ending->done) {
        ending->changed.wait_for(lock, std::chrono::milliseconds(500));
        if (ending->done) break;
        lock.unlock();
        const bool idleNow =
            std::chrono::steady_clock::now() - server.lastRequest() > idle && !session.busy();
        lock.lock();
        if (idleNow && !ending->done) {
          ending->done = true;
          ending->exitCode = kWorkerIdle;
        }
      }
      exitCode = ending->exitCode;
    }
    server.stop();
    serving.join();
    session.endAll();
  }
  pavrq::KILL();
  db::close();
  const char* why = exitCode == kWorkerIdle        ? "idle time passed"
                    : exitCode == kWorkerFrontGone ? "the front process went away"
                                                   : "asked to quit";
  logLine("worker for " + identity.user + " ended: " + why);
  return exitCode;
}

}  // namespace host
