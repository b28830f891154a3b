// The interaction round trip as the browser sees it: an event posted to the front process over
// loopback, routed to the session's worker, taken by the procedure, and the new session state
// back through the front. The binary is its own host: run as `server_bench serve|worker|db`
// it is the `pavrq` command with the form below registered, and the benchmark starts it so.
// Reported: the mean (the benchmark's time) and, as counters, the median and the 90th
// percentile of single round trips, in microseconds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "host/cli/commands.h"
#include "host/common/procedures.h"
#include "host/worker/worker_process.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "runtime/window/window.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

constexpr int kFields = 24;
constexpr const char* kPassword = "bench-password-1";

// A form of the usual size, as in protocol_bench.
void FormProcedure() {
  std::vector<rt::Text<20>> texts(kFields);
  rt::Window w("Registro de Requisición");
  for (int i = 0; i < kFields; ++i) {
    const std::string use = "?RQU:CAMPO" + std::to_string(i);
    w.add(rt::Control::prompt(use + ":Prompt", "Campo " + std::to_string(i) + " :"));
    w.add(rt::Control::entry(use, "@s20", rt::Binding::of(texts[i])).withTip("Un campo"));
  }
  w.add(rt::Control::button("?OK", "Aceptar"));
  w.add(rt::Control::button("?Cancel", "Cancelar"));
  while (!w.closed())
    if (rt::display().nextEvent(w).kind == rt::EventKind::CloseWindow) w.close();
}

// Runs this binary with `args` in `dir`; its pid, and its stdout when `out` is given.
pid_t spawnSelf(const std::vector<std::string>& args, const std::filesystem::path& dir, int* out) {
  int pipeFds[2] = {-1, -1};
  if (out && pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (out)
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (dir / "log").c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  const std::string self = host::selfBinary();
  std::vector<std::string> all = {self};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    close(pipeFds[1]);
    *out = pipeFds[0];
  }
  return pid;
}

// A demo database, a front on a free port, and one signed-in session with the form open.
struct Session {
  std::filesystem::path dir;
  pid_t front = -1;
  std::unique_ptr<httplib::Client> browser;
  httplib::Headers headers;
  int thread = 0;
  std::string error;

  Session() {
    char tmpl[] = "/tmp/pavrq-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    const std::string database = "sqlite:" + (dir / "bench.db").string();
    setenv("PAVRQ_DEMO_PASSWORD", kPassword, 1);
    int status = 0;
    const pid_t init = spawnSelf({"db", "init", "--demo", "--db", database}, dir, nullptr);
    waitpid(init, &status, 0);
    int out = -1;
    front = spawnSelf({"serve", "--db", database, "--listen", "127.0.0.1:0"}, dir, &out);
    std::string line;
    char buffer[256];
    pollfd p{out, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
      const ssize_t n = read(out, buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<size_t>(n));
    }
    close(out);
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(":([0-9]+)/"))) {
      error = "the front did not start";
      return;
    }
    browser = std::make_unique<httplib::Client>("127.0.0.1", std::stoi(m[1]));
    browser->set_keep_alive(true);  // as a browser keeps its connection
    browser->set_tcp_nodelay(true);
    browser->set_read_timeout(30s);
    auto login = browser->Post("/api/login", json{{"user", "demo"}, {"password", kPassword}}.dump(),
                               "application/json");
    if (!login || login->status != 200) {
      error = "the sign-in failed";
      return;
    }
    const std::string setCookie = login->get_header_value("Set-Cookie");
    headers = {{"Cookie", setCookie.substr(0, setCookie.find(';'))},
               {"X-CSRF-Token", json::parse(login->body)["csrf"].get<std::string>()}};
    browser->Post("/api/start", headers,
                  json{{"company", "C01"}, {"site", "S01"}, {"warehouse", "01"}}.dump(),
                  "application/json");
    auto opened = browser->Post("/api/menu", headers, json{{"entry", "&Automaticas"}}.dump(),
                                "application/json");
    if (!opened || opened->status != 200) {
      error = "the menu entry did not open";
      return;
    }
    thread = json::parse(opened->body)["threads"][0]["id"];
  }
  ~Session() {
    if (front > 0) {
      kill(front, SIGTERM);
      int status = 0;
      waitpid(front, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Session& session() {
  static Session s;
  return s;
}

void BM_TypeIntoAFormThroughFrontAndWorker(benchmark::State& state) {
  Session& s = session();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  std::vector<double> micros;
  int i = 0;
  for (auto _ : state) {
    const json event = {{"thread", s.thread},
                        {"event",
                         {{"event", "accept"},
                          {"control", "?RQU:CAMPO" + std::to_string(i % kFields)},
                          {"value", "E" + std::to_string(i)}}}};
    ++i;
    const auto start = std::chrono::steady_clock::now();
    auto r = s.browser->Post("/api/event", s.headers, event.dump(), "application/json");
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    if (!r || r->status != 200) {
      state.SkipWithError("the event was not answered");
      break;
    }
    benchmark::DoNotOptimize(r->body);
  }
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}
BENCHMARK(BM_TypeIntoAFormThroughFrontAndWorker)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  host::registerProcedure(
      {"PAVRQ:WINGENRQUAUTO", "pavrq:WinGenRquAuto", "Registro de Requisición", FormProcedure});
  // Started as the front, a worker or the database set-up: be the `pavrq` command.
  if (argc > 1) {
    for (const char* command : {"serve", "worker", "db"})
      if (std::strcmp(argv[1], command) == 0) return host::runPavrq(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
