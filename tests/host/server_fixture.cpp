/*
 * Runs the programs under test as real processes and speaks HTTP to the server over loopback.
 * run() goes through the shell and waits for a command to end, while Front spawns a server that
 * stays up, learns its port from what it prints and owns the process until stop(). Browser opens a
 * new client for each request and carries the cookie and token itself, so login() has to come
 * before requests that need them. The JSON helpers then pick windows' controls and threads out of
 * the answers.
 */
#include "host/server_fixture.h"

#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "support/files.h"

// POSIX leaves this declaration to the program.
extern char** environ;

namespace servertest {

namespace {

using namespace std::chrono_literals;

using testsupport::quoted;
using testsupport::slurp;

}  // namespace

Folder::Folder() {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char tmpl[] = "/tmp/pavrq-server-XXXXXX";
  path_ = mkdtemp(tmpl);
}

Folder::~Folder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

Outcome run(const std::string& binary, const std::vector<std::string>& args,
            const std::filesystem::path& dir, const std::string& environment,
            const std::string& input) {
  // The names are fixed, so a later run in the same folder overwrites these files. Runs in one
  // folder must follow one another.
  const std::filesystem::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
  std::ofstream(in) << input;
  // `environment` stays unquoted so that the shell splits "A=1 B=2" into two settings for env; a
  // value therefore can't hold spaces.
  std::string command =
      "cd " + quoted(dir.string()) + " && env -u PAVRQ_DB " + environment + " " + quoted(binary);
  for (const std::string& a : args) command += " " + quoted(a);
  command +=
      " <" + quoted(in.string()) + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
  Outcome r;
  const int status = std::system(command.c_str());
  // The status is that of the shell, which passes on the command's exit code; a failed cd gives a
  // non-zero code too.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

Front::Front(const std::string& binary, const std::string& database,
             const std::filesystem::path& dir, const std::vector<std::string>& extraArgs,
             const std::string& environment) {
  logFile_ = dir / "serve.log";
  int out[2];
  // The child keeps just the copy that adddup2 puts on descriptor 1, since duplicating clears the
  // close-on-exec flag.
  if (pipe2(out, O_CLOEXEC) != 0) {
    error_ = "no pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // Port 0 lets the system choose a free port, which is why the real one has to be read from the
  // output.
  std::vector<std::string> args = {binary, "serve", "--db", database, "--listen", "127.0.0.1:0"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which must not change until the spawn is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The caller's environment without a database of its own, plus the test's settings.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("PAVRQ_", 0) != 0) env.emplace_back(*e);
  std::istringstream extra(environment);
  for (std::string pair; extra >> pair;) env.push_back(pair);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int spawned =
      posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With this end left open, a server that died early would never give end of file, and the loop
  // below would wait out its 20 seconds.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    pid_ = -1;
    error_ = "could not start " + binary;
    return;
  }
  // "PAVRQ serves on http://127.0.0.1:PORT/"
  std::string line;
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd p{out[0], POLLIN, 0};
    // The short wait brings the loop back to its deadline check; the line may also arrive in
    // several pieces.
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  std::smatch m;
  // Without an address port_ stays 0 and ok() is false, but pid_ is kept, so the destructor still
  // ends the process.
  if (std::regex_search(line, m, std::regex("http://127\\.0\\.0\\.1:([0-9]+)/")))
    port_ = std::stoi(m[1]);
  else
    error_ = "the front did not say where it listens: " + line + slurp(logFile_);
}

Front::~Front() {
  stop();
}

// Sends TERM, polls for up to 15 seconds, then kills and reaps. Clearing pid_ makes a second call,
// such as the destructor's, return -1 at once; a server ended by a signal gives -1 as well.
int Front::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + 15s;
  pid_t r = 0;
  while ((r = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(10ms);
  if (r == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Front::log() const {
  return slurp(logFile_);
}

Answer Browser::login(const std::string& user, const std::string& password) {
  // Sent without the token, which arrives only with this answer. After a refused sign-in the
  // earlier token is kept.
  Answer a = request("POST", "/api/login",
                     nlohmann::json{{"user", user}, {"password", password}}.dump(), false);
  if (a.status == 200) csrf = a.body.value("csrf", "");
  return a;
}

Answer Browser::get(const std::string& path) {
  return request("GET", path, "", false);
}

Answer Browser::post(const std::string& path, const nlohmann::json& body, bool withCsrf) {
  return request("POST", path, body.dump(), withCsrf);
}

Answer Browser::start(const std::string& warehouse) {
  return post("/api/start", {{"company", "C01"}, {"site", "S01"}, {"warehouse", warehouse}});
}

Answer Browser::request(const std::string& method, const std::string& path, const std::string& body,
                        bool withCsrf) {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(60s);
  httplib::Headers headers;
  if (!cookie.empty()) headers.emplace("Cookie", "pavrq_session=" + cookie);
  if (withCsrf) headers.emplace("X-CSRF-Token", wrongCsrf.empty() ? csrf : wrongCsrf);
  const httplib::Result r = method == "POST"
                                ? client.Post(path.c_str(), headers, body, "application/json")
                                : client.Get(path.c_str(), headers);
  Answer a;
  // With no HTTP answer at all, status stays 0.
  if (!r) return a;
  a.status = r->status;
  a.text = r->body;
  a.contentType = r->get_header_value("Content-Type");
  // Parsing without exceptions turns a body that isn't JSON into a discarded value; `text` still
  // has it raw.
  a.body = nlohmann::json::parse(r->body, nullptr, false);
  a.setCookie = r->get_header_value("Set-Cookie");
  std::smatch m;
  // An empty cookie value is stored too, after which no Cookie header is sent.
  if (std::regex_search(a.setCookie, m, std::regex("pavrq_session=([^;]*)"))) cookie = m[1];
  return a;
}

// The result refers into `window`, so that must outlive it; the static null serves when nothing
// matches.
const nlohmann::json& control(const nlohmann::json& window, const std::string& use) {
  static const nlohmann::json none;
  if (!window.is_object() || !window.contains("controls")) return none;
  for (const nlohmann::json& c : window["controls"])
    if (c.value("use", "") == use) return c;
  return none;
}

const nlohmann::json& threadOf(const nlohmann::json& state, const std::string& entry) {
  static const nlohmann::json none;
  if (!state.is_object() || !state.contains("threads")) return none;
  for (const nlohmann::json& t : state["threads"])
    if (t.value("entry", "") == entry) return t;
  return none;
}

bool processExists(pid_t pid) {
  // Signal 0 only tests for the process, and an ended child counts until it is reaped. Zero and
  // negative numbers would address process groups.
  return pid > 0 && kill(pid, 0) == 0;
}

}  // namespace servertest
