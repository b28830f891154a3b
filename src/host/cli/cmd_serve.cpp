// `pavrq serve`: the browser UI; and `pavrq worker`, the process `serve` starts per session.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "db/database.h"
#include "host/cli/admin_database.h"
#include "host/cli/commands.h"
#include "host/common/connection.h"
#include "host/common/host_settings.h"
#include "host/common/log.h"
#include "host/web/server.h"
#include "host/worker/worker.h"
#include "host/worker/worker_process.h"

namespace host {
namespace {
// 30 -> "30", 0.5 -> "0.5": minutes as a person writes them.
std::string minutesText(double minutes) {
  std::ostringstream out;
  out << minutes;
  return out.str();
}
}  // namespace

namespace {

struct ServeArgs {
  std::string connection, listen;
  int maxWorkers = 0;
  double idleMinutes = 0;
};

// "HOST:PORT" ("127.0.0.1:8080", "[::1]:8080", "0.0.0.0:0"); false when it does not read.
bool splitListen(const std::string& listen, std::string& host, int& port) {
  const size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = listen.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const std::string digits = listen.substr(colon + 1);
  const auto [at, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  return ec == std::errc() && at == digits.data() + digits.size() && port >= 0 && port <= 65535;
}

bool loopback(const std::string& host) {
  return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

int runServe(const ServeArgs& args) {
  const HostSettings settings = loadHostSettings();
  ServeOptions options;
  const std::string listen = args.listen.empty() ? settings.listen : args.listen;
  if (!splitListen(listen, options.host, options.port)) {
    std::cerr << "pavrq serve: --listen takes HOST:PORT (like 127.0.0.1:8080), not \"" << listen
              << "\"\n";
    return 2;
  }
  options.maxWorkers = args.maxWorkers > 0 ? args.maxWorkers : settings.maxWorkers;
  options.idleMinutes = args.idleMinutes > 0 ? args.idleMinutes : settings.idleMinutes;
  options.hostNames = hostNames(settings.hosts);
  options.limits.perAddress = settings.connectionsPerAddress;
  options.connection = resolveConnectionString(args.connection);
  if (!openExistingDatabase(args.connection, "serve", std::cerr)) return 1;
  options.workerBinary = selfBinary();
  if (options.workerBinary.empty()) {
    std::cerr << "pavrq serve: cannot find its own binary to start the sessions with\n";
    return 1;
  }

  // Every connection is a descriptor: the front may hold as many as the system lets it, and
  // keeps a margin below that for the workers' pipes and sockets and the database.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
    options.limits.total =
        std::max(64, std::min(options.limits.total, static_cast<int>(files.rlim_cur) - 256));

  // A worker that goes away mid-answer must not take the front with it.
  signal(SIGPIPE, SIG_IGN);
  // Ctrl-C and a TERM end the sessions properly: they are taken by one thread, which stops the
  // server. Blocked here, before any other thread exists, so that every thread inherits it.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGINT);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);

  FrontServer server(options);
  const int port = server.bind();
  if (port < 0) {
    std::cerr << "pavrq serve: cannot listen on " << listen << "\n";
    return 1;
  }
  std::thread([&server, stopping] {
    int signal = 0;
    sigwait(&stopping, &signal);
    logLine("stopping on signal " + std::to_string(signal));
    server.stop();
  }).detach();

  const std::string shownHost =
      options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
  std::cout << "PAVRQ serves on http://" << shownHost << ":" << port << "/" << std::endl;
  logLine("serving " + printableConnection(options.connection) + " on " + shownHost + ":" +
          std::to_string(port) + ", at most " + std::to_string(options.maxWorkers) +
          " sessions, idle after " + minutesText(options.idleMinutes) + " min");
  if (options.host == "0.0.0.0" || options.host == "::")
    logLine("requests are answered only for the names in Hosts= of [Servidor] (PAVRQ_HOSTS)");
  if (!loopback(options.host))
    logLine("listening beyond this machine: put a TLS proxy in front, the traffic is plain HTTP");
  server.serve();
  logLine("stopped");
  return 0;
}

}  // namespace

void addServeCommand(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<ServeArgs>();
  CLI::App* serve = app.add_subcommand("serve", "Serve the module in the browser");
  serve->add_option("--listen", args->listen,
                    "HOST:PORT to listen on (default: Listen= in [Servidor] of PAVRQ.INI or "
                    "PAVRQ_LISTEN, else 127.0.0.1:8080; port 0 takes any free one)");
  serve->add_option("--max-workers", args->maxWorkers,
                    "Sessions at once (default: MaxWorkers= in [Servidor] or PAVRQ_MAX_WORKERS, "
                    "else 20)");
  serve->add_option("--idle-minutes", args->idleMinutes,
                    "A session without requests ends after this (default: IdleMinutes= in "
                    "[Servidor] or PAVRQ_IDLE_MINUTES, else 30)");
  addDatabaseOption(*serve, args->connection);
  serve->callback([args, &exitCode] { exitCode = runServe(*args); });

  // Started by `serve` only; it reads its parameters from stdin (see worker.h).
  CLI::App* worker = app.add_subcommand("worker", "One session of `pavrq serve`");
  worker->group("");
  worker->callback([&exitCode] {
    signal(SIGPIPE, SIG_IGN);
    exitCode = runWorker();
  });
}

}  // namespace host
