/*
 * Lets a benchmark binary act as its own server and drives that server as a browser would. Front
 * builds a demo database by spawning this same binary as `db init`, then spawns it as `serve` and
 * learns the port from the line it prints. Those children only work if the binary's main calls
 * runAsHost first, which registers the form and hands over to the command. With the port known,
 * signIn logs in, starts a session and opens the form, and typing builds the event bodies to post
 * to the thread it returns.
 */
#include "bench_front.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

#include "host/cli/commands.h"
#include "host/common/procedures.h"
#include "host/worker/worker_process.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "runtime/window/window.h"

extern char** environ;

namespace benchfront {

namespace {

using nlohmann::json;

// Runs this binary with `args` in `dir`, its stderr appended to dir/log; its pid, and its
// stdout when `out` is given.
pid_t spawnSelf(const std::vector<std::string>& args, const std::filesystem::path& dir, int* out) {
  // Both ends are close-on-exec, so the child keeps just the copy that dup2 puts on descriptor 1.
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
  // These pointers refer to the strings in `all`, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    // Without closing the parent's write end, a read would never see end of file after the child
    // exits.
    close(pipeFds[1]);
    *out = pipeFds[0];
  }
  return pid;
}

}  // namespace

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
  // The buttons do not end the form; a CloseWindow event does.
  while (!w.closed())
    if (rt::display().nextEvent(w).kind == rt::EventKind::CloseWindow) w.close();
}

int runAsHost(int argc, char** argv) {
  host::registerProcedure(
      {"PAVRQ:WINGENRQUAUTO", "pavrq:WinGenRquAuto", "Registro de Requisición", FormProcedure});
  if (argc > 1)
    for (const char* command : {"serve", "worker", "db"})
      if (std::strcmp(argv[1], command) == 0) return host::runPavrq(argc, argv);
  return -1;
}

Front::Front() {
  char tmpl[] = "/tmp/pavrq-bench-XXXXXX";
  dir_ = mkdtemp(tmpl);
  const std::string database = "sqlite:" + (dir_ / "bench.db").string();
  // Set before the spawns, because the children inherit this process's environment.
  setenv("PAVRQ_DEMO_PASSWORD", kPassword, 1);
  setenv("PAVRQ_DEMO_PASSWORD2", kPassword2, 1);
  int status = 0;
  const pid_t init = spawnSelf({"db", "init", "--demo", "--db", database}, dir_, nullptr);
  // The server opens the same database, so initialization has to finish first.
  waitpid(init, &status, 0);
  int out = -1;
  pid_ = spawnSelf({"serve", "--db", database, "--listen", "127.0.0.1:0"}, dir_, &out);
  // "PAVRQ serves on http://127.0.0.1:PORT/"
  std::string line;
  char buffer[256];
  pollfd p{out, POLLIN, 0};
  // The 20 seconds apply to each wait, not to the whole start; a timeout, end of file or read
  // error leaves the line incomplete.
  while (line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
    const ssize_t n = read(out, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(out);
  std::smatch m;
  if (std::regex_search(line, m, std::regex(":([0-9]+)/")))
    port_ = std::stoi(m[1]);
  else
    error_ = "the front did not start";
}

Front::~Front() {
  // A pid of -1 passed to kill would signal every process this user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

Session signIn(httplib::Client& browser, const std::string& user, const std::string& password,
               const std::string& warehouse) {
  Session s;
  auto login = browser.Post("/api/login", json{{"user", user}, {"password", password}}.dump(),
                            "application/json");
  if (!login || login->status != 200) {
    s.error = "the sign-in of " + user + " failed";
    return s;
  }
  const std::string setCookie = login->get_header_value("Set-Cookie");
  // Keeps the name and value only: "pavrq_session=abc; Path=/" becomes "pavrq_session=abc".
  s.cookie = setCookie.substr(0, setCookie.find(';'));
  s.headers = {{"Cookie", s.cookie},
               {"X-CSRF-Token", json::parse(login->body)["csrf"].get<std::string>()}};
  auto started =
      browser.Post("/api/start", s.headers,
                   json{{"company", "C01"}, {"site", "S01"}, {"warehouse", warehouse}}.dump(),
                   "application/json");
  if (!started || started->status != 200) {
    s.error = "the start of " + user + " failed";
    return s;
  }
  auto opened = browser.Post("/api/menu", s.headers, json{{"entry", "&Automaticas"}}.dump(),
                             "application/json");
  if (!opened || opened->status != 200) {
    s.error = "the menu entry did not open for " + user;
    return s;
  }
  s.thread = json::parse(opened->body)["threads"][0]["id"];
  return s;
}

std::string typing(int thread, int i) {
  // With 24 fields, i = 25 types "E25" into field 1, so a later round over the fields brings new
  // values.
  return json{{"thread", thread},
              {"event",
               {{"event", "accept"},
                {"control", "?RQU:CAMPO" + std::to_string(i % kFields)},
                {"value", "E" + std::to_string(i)}}}}
      .dump();
}

long statusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return 0;
}

}  // namespace benchfront
