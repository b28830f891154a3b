// What the server tests stand on: the test host binary run as a process (the front, a
// command), and a small browser that keeps the session cookie and the CSRF token.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_database.h"

namespace servertest {

// The passwords `db init --demo` gives the demo users in these tests (through the settings).
inline constexpr const char* kDemoPassword = "prueba-demo-1";
inline constexpr const char* kDemoPassword2 = "prueba-compras-2";

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// A folder of its own for a test, removed afterwards; commands run in it, so that no PAVRQ.INI
// of the caller is read.
class Folder {
 public:
  Folder();
  ~Folder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs `binary` with the arguments in `dir`, `environment` ("NAME=value ...") before it and
// `input` on its stdin.
Outcome run(const std::string& binary, const std::vector<std::string>& args,
            const std::filesystem::path& dir, const std::string& environment = "",
            const std::string& input = "");

// `pavrq serve` on a free loopback port, its log in a file.
class Front {
 public:
  Front(const std::string& binary, const std::string& database, const std::filesystem::path& dir,
        const std::vector<std::string>& extraArgs = {}, const std::string& environment = "");
  // Stops it (TERM, which ends the workers properly).
  ~Front();
  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& error() const { return error_; }
  std::string log() const;
  // Stops it and waits for it; its exit code.
  int stop();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
  std::filesystem::path logFile_;
};

struct Answer {
  int status = 0;
  nlohmann::json body;
  std::string setCookie;    // the Set-Cookie header, when there is one
  std::string contentType;  // and the Content-Type
  std::string text;         // the raw body
};

// One browser: keeps the cookie the front sets and the CSRF token of the sign-in answer.
class Browser {
 public:
  explicit Browser(int port) : port_(port) {}

  Answer login(const std::string& user, const std::string& password);
  // GET with the cookie.
  Answer get(const std::string& path);
  // POST with the cookie and, unless `withCsrf` is false, the CSRF token.
  Answer post(const std::string& path, const nlohmann::json& body, bool withCsrf = true);
  Answer start(const std::string& warehouse);
  Answer open(const std::string& entry) { return post("/api/menu", {{"entry", entry}}); }
  Answer event(int thread, const nlohmann::json& event) {
    return post("/api/event", {{"thread", thread}, {"event", event}});
  }

  std::string cookie, csrf;
  std::string wrongCsrf;  // when set, sent instead of the token

 private:
  Answer request(const std::string& method, const std::string& path, const std::string& body,
                 bool withCsrf);
  int port_;
};

// The control of a window state by its use label (a null JSON when there is none).
const nlohmann::json& control(const nlohmann::json& window, const std::string& use);
// The thread opened from `entry` in a session state (a null JSON when there is none).
const nlohmann::json& threadOf(const nlohmann::json& state, const std::string& entry);

// Whether the process still exists.
bool processExists(pid_t pid);

// The demo database, made once for the suite by `db init --demo` with known passwords.
class ServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A server that refuses a body before reading it closes while the client still sends.
    signal(SIGPIPE, SIG_IGN);
    database_ = new testsupport::TestDatabase();
    folder_ = new Folder();
    if (!database_->ok()) return;
    const Outcome init =
        run(PAVRQ_TEST_HOST, {"db", "init", "--demo", "--db", database_->connectionString()},
            folder_->path(),
            std::string("PAVRQ_DEMO_PASSWORD=") + kDemoPassword +
                " PAVRQ_DEMO_PASSWORD2=" + kDemoPassword2);
    initError_ = init.exitCode == 0 ? "" : init.err + init.out;
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete database_;
  }
  void SetUp() override {
    ASSERT_TRUE(database_->ok()) << database_->error();
    ASSERT_TRUE(initError_.empty()) << initError_;
  }

  // A front of its own for the test: the sign-in slowing of one test must not reach the next.
  std::unique_ptr<Front> startFront(const std::vector<std::string>& args = {},
                                    const std::string& environment = "") {
    auto front = std::make_unique<Front>(PAVRQ_TEST_HOST, database_->connectionString(),
                                         folder_->path(), args, environment);
    EXPECT_TRUE(front->ok()) << front->error();
    return front;
  }

  // Signs in and starts at the warehouse; the session state.
  static nlohmann::json signInAndStart(Browser& b, const std::string& user,
                                       const std::string& password, const std::string& warehouse) {
    const Answer login = b.login(user, password);
    EXPECT_EQ(login.status, 200) << login.text;
    const Answer started = b.start(warehouse);
    EXPECT_EQ(started.status, 200) << started.text;
    return started.body;
  }

  // Opens the probe window ("&Automaticas" in the test host); its thread's state.
  static nlohmann::json openProbe(Browser& b) {
    const Answer opened = b.open("&Automaticas");
    EXPECT_EQ(opened.status, 200) << opened.text;
    return threadOf(opened.body, "&Automaticas");
  }

  static pid_t workerPid(const nlohmann::json& thread) {
    const nlohmann::json& pid = control(thread["windows"][0], "?Pid");
    return pid.is_object() ? std::stoi(pid["value"].get<std::string>()) : -1;
  }

  static inline testsupport::TestDatabase* database_ = nullptr;
  static inline Folder* folder_ = nullptr;
  static inline std::string initError_;
};

}  // namespace servertest
