// `pavrq serve` as people use it: the front and its workers as real processes on loopback, a
// browser played by an HTTP client. Sign-in and its slowing, the CSRF token, a session from
// sign-in to sign-out, two users in two warehouses at once, a crashed worker, the cap on
// workers and the idle time.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <memory>
#include <thread>

#include "host/server_fixture.h"
#include "host/sign_in_throttle.h"
#include "support/test_database.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using servertest::Answer;
using servertest::Browser;
using servertest::Front;

// The demo database, made once for the suite by `db init --demo` with known passwords.
class Server : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    database_ = new testsupport::TestDatabase();
    folder_ = new servertest::Folder();
    if (!database_->ok()) return;
    const servertest::Outcome init = servertest::run(
        PAVRQ_TEST_HOST, {"db", "init", "--demo", "--db", database_->connectionString()},
        folder_->path(),
        std::string("PAVRQ_DEMO_PASSWORD=") + servertest::kDemoPassword +
            " PAVRQ_DEMO_PASSWORD2=" + servertest::kDemoPassword2);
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
  static json signInAndStart(Browser& b, const std::string& user, const std::string& password,
                             const std::string& warehouse) {
    const Answer login = b.login(user, password);
    EXPECT_EQ(login.status, 200) << login.text;
    const Answer started = b.start(warehouse);
    EXPECT_EQ(started.status, 200) << started.text;
    return started.body;
  }

  // Opens the probe window ("&Automaticas" in the test host); its thread's state.
  static json openProbe(Browser& b) {
    const Answer opened = b.open("&Automaticas");
    EXPECT_EQ(opened.status, 200) << opened.text;
    return servertest::threadOf(opened.body, "&Automaticas");
  }

  static pid_t workerPid(const json& thread) {
    const json& pid = servertest::control(thread["windows"][0], "?Pid");
    return pid.is_object() ? std::stoi(pid["value"].get<std::string>()) : -1;
  }

  static testsupport::TestDatabase* database_;
  static servertest::Folder* folder_;
  static std::string initError_;
};

testsupport::TestDatabase* Server::database_ = nullptr;
servertest::Folder* Server::folder_ = nullptr;
std::string Server::initError_;

TEST_F(Server, RefusesAWrongPasswordAndSlowsRepeatedFailures) {
  auto front = startFront();
  ASSERT_TRUE(front->ok());
  Browser b(front->port());

  Answer a = b.login("demo", "not-the-password");
  EXPECT_EQ(a.status, 401);
  EXPECT_EQ(a.body["error"], "Usuario o clave incorrectos");
  EXPECT_TRUE(b.cookie.empty());
  // At once again, even with the right password: locked for a while.
  a = b.login("demo", servertest::kDemoPassword);
  EXPECT_EQ(a.status, 429) << a.text;
  EXPECT_TRUE(a.body.contains("error"));
  EXPECT_TRUE(b.cookie.empty());

  // An unknown user is refused with the same words (after the lock has passed), and the
  // address is locked again.
  std::this_thread::sleep_for(400ms);
  a = b.login("nadie", "whatever-it-is");
  EXPECT_EQ(a.status, 401);
  EXPECT_EQ(a.body["error"], "Usuario o clave incorrectos");
  EXPECT_EQ(b.login("demo", servertest::kDemoPassword).status, 429);

  std::this_thread::sleep_for(700ms);
  a = b.login("demo", servertest::kDemoPassword);
  EXPECT_EQ(a.status, 200) << a.text;
  EXPECT_FALSE(b.cookie.empty());
  EXPECT_NE(a.setCookie.find("HttpOnly"), std::string::npos) << a.setCookie;
  EXPECT_NE(a.setCookie.find("SameSite=Strict"), std::string::npos) << a.setCookie;
  EXPECT_EQ(a.body["user"], "demo");
  ASSERT_EQ(a.body["workplaces"].size(), 2u);
  EXPECT_EQ(a.body["workplaces"][1]["warehouse"], "02");
}

TEST_F(Server, RequestsWithoutTheCsrfTokenOrTheCookieAreRefused) {
  auto front = startFront();
  ASSERT_TRUE(front->ok());
  Browser b(front->port());
  ASSERT_EQ(b.login("demo", servertest::kDemoPassword).status, 200);

  EXPECT_EQ(b.post("/api/start", {{"company", "C01"}, {"site", "S01"}, {"warehouse", "01"}}, false)
                .status,
            403);
  b.wrongCsrf = std::string(64, 'a');
  EXPECT_EQ(b.start("01").status, 403);
  EXPECT_EQ(b.open("&Solicitudes").status, 403);
  EXPECT_EQ(b.post("/api/logout", json::object()).status, 403);
  b.wrongCsrf.clear();

  // A page loaded again has only the cookie: the state hands the token back, before the start.
  const Answer state = b.get("/api/state");
  ASSERT_EQ(state.status, 200) << state.text;
  EXPECT_EQ(state.body["started"], false);
  EXPECT_EQ(state.body["csrf"], b.csrf);

  Browser stranger(front->port());
  stranger.csrf = b.csrf;  // the token alone is not a session
  EXPECT_EQ(stranger.start("01").status, 401);
  EXPECT_EQ(stranger.get("/api/state").status, 401);

  // A workplace that is not the user's is refused.
  EXPECT_EQ(b.post("/api/start", {{"company", "C01"}, {"site", "S01"}, {"warehouse", "99"}}).status,
            403);
}

TEST_F(Server, ServesTheFrontEndByItsOwnTableOnly) {
  auto front = startFront();
  ASSERT_TRUE(front->ok());
  Browser b(front->port());
  const Answer shell = b.get("/");
  if (shell.status == 200) {
    EXPECT_NE(shell.contentType.find("text/html"), std::string::npos);
  } else {
    EXPECT_EQ(shell.status, 404);  // web/ had no index.html when this was built
  }
  for (const char* path : {"/static/../CMakeLists.txt", "/static/%2e%2e/CMakeLists.txt",
                           "/static/no-such-file.js", "/etc/passwd"})
    EXPECT_EQ(b.get(path).status, 404) << path;
}

TEST_F(Server, ASessionFromSignInToSignOut) {
  auto front = startFront();
  ASSERT_TRUE(front->ok());
  Browser b(front->port());
  const json state = signInAndStart(b, "demo", servertest::kDemoPassword, "01");
  EXPECT_EQ(state["frame"], "Compras");
  EXPECT_EQ(state["warehouse"], "01");
  EXPECT_EQ(state["company"], "C01");
  EXPECT_EQ(state["site"], "S01");
  EXPECT_EQ(state["companyName"], "Industrias del Valle S.A.");

  // The menus in their order; an entry with a procedure is enabled, help is not.
  std::vector<std::string> menus;
  for (const json& m : state["menu"]) menus.push_back(m["text"]);
  EXPECT_EQ(menus, (std::vector<std::string>{"&Archivo", "&Requisiciones", "&Editar", "&Ventana",
                                             "&Ayuda"}));
  const json& requisitions = state["menu"][1]["entries"];
  EXPECT_EQ(requisitions[1]["text"], "&Automaticas");
  EXPECT_EQ(requisitions[1]["enabled"], true);
  EXPECT_EQ(state["menu"][4]["entries"][0]["enabled"], false);
  EXPECT_EQ(state["menu"][0]["entries"][1]["action"], "logout");

  json probe = openProbe(b);
  ASSERT_TRUE(probe.is_object());
  const int thread = probe["id"];
  ASSERT_EQ(probe["windows"].size(), 1u);
  EXPECT_EQ(probe["windows"][0]["title"], "Prueba de sesión");
  EXPECT_EQ(servertest::control(probe["windows"][0], "?Bodega")["value"], "01");
  const pid_t worker = workerPid(probe);
  EXPECT_TRUE(servertest::processExists(worker));

  Answer a = b.event(thread, {{"event", "accept"}, {"control", "?Nota"}, {"value", "hola"}});
  ASSERT_EQ(a.status, 200) << a.text;
  EXPECT_EQ(a.body["reply"]["delivered"], true);
  probe = servertest::threadOf(a.body, "&Automaticas");
  EXPECT_EQ(servertest::control(probe["windows"][0], "?Eco")["value"], "Nota: hola");

  // What the procedure refuses, and what is not there, is said.
  a = b.event(thread, {{"event", "accept"}, {"control", "?NoHay"}, {"value", "x"}});
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body["reply"]["delivered"], false);
  EXPECT_FALSE(a.body["reply"]["error"].get<std::string>().empty());
  EXPECT_EQ(b.event(thread + 100, {{"event", "close"}}).status, 404);
  EXPECT_EQ(b.event(thread, {{"event", "fly"}}).status, 400);
  EXPECT_EQ(b.open("&No existe").status, 404);
  EXPECT_EQ(b.open("&Contenido").status, 404);

  // A second tab of the same user (a second sign-in) is the same session, with the same window.
  Browser tab(front->port());
  const Answer second = tab.login("demo", servertest::kDemoPassword);
  EXPECT_EQ(second.body["open"]["warehouse"], "01") << second.text;  // where to join it
  const json shared = tab.start("01").body;
  EXPECT_TRUE(servertest::threadOf(shared, "&Automaticas").is_object()) << shared;
  EXPECT_EQ(tab.start("02").status, 409);

  a = b.event(thread, {{"event", "press"}, {"control", "?OK"}});
  ASSERT_EQ(a.status, 200) << a.text;
  EXPECT_EQ(servertest::threadOf(a.body, "&Automaticas")["ended"], true);
  // Shown ended once, then gone from the window list.
  EXPECT_FALSE(servertest::threadOf(b.get("/api/state").body, "&Automaticas").is_object());

  const std::string cookie = b.cookie, csrf = b.csrf;
  a = b.post("/api/logout", json::object());
  EXPECT_EQ(a.status, 200) << a.text;
  EXPECT_NE(a.setCookie.find("Max-Age=0"), std::string::npos);
  EXPECT_EQ(b.get("/api/state").status, 401);
  EXPECT_EQ(tab.get("/api/state").status, 401);  // the session is gone for every tab
  for (int i = 0; i < 100 && servertest::processExists(worker); ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(servertest::processExists(worker));

  // The log says what happened without a password, a cookie or a token.
  const std::string log = front->log();
  EXPECT_NE(log.find("sign-in of demo"), std::string::npos) << log;
  for (const std::string& secret : {std::string(servertest::kDemoPassword), cookie, csrf})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(Server, TwoUsersWorkInTheirOwnWarehousesAndACrashEndsOnlyItsSession) {
  auto front = startFront();
  ASSERT_TRUE(front->ok());
  Browser demo(front->port()), compras(front->port());
  EXPECT_EQ(signInAndStart(demo, "demo", servertest::kDemoPassword, "01")["warehouse"], "01");
  EXPECT_EQ(signInAndStart(compras, "compras2", servertest::kDemoPassword2, "02")["warehouse"],
            "02");
  // compras2 works in warehouse 02 only.
  EXPECT_EQ(compras.start("01").status, 403);

  const json demoProbe = openProbe(demo), comprasProbe = openProbe(compras);
  ASSERT_TRUE(demoProbe.is_object() && comprasProbe.is_object());
  EXPECT_EQ(servertest::control(demoProbe["windows"][0], "?Bodega")["value"], "01");
  EXPECT_EQ(servertest::control(comprasProbe["windows"][0], "?Bodega")["value"], "02");
  const pid_t demoWorker = workerPid(demoProbe), comprasWorker = workerPid(comprasProbe);
  ASSERT_NE(demoWorker, comprasWorker);

  ASSERT_EQ(kill(demoWorker, SIGKILL), 0);
  for (int i = 0; i < 100 && servertest::processExists(demoWorker); ++i)
    std::this_thread::sleep_for(20ms);
  Answer a = demo.event(demoProbe["id"], {{"event", "press"}, {"control", "?OK"}});
  EXPECT_EQ(a.status, 410) << a.text;
  EXPECT_EQ(a.body["error"], "La sesión terminó por un error; vuelva a ingresar.");
  EXPECT_EQ(demo.get("/api/state").status, 401);

  a = compras.event(comprasProbe["id"],
                    {{"event", "accept"}, {"control", "?Nota"}, {"value", "sigo"}});
  ASSERT_EQ(a.status, 200) << a.text;
  EXPECT_EQ(servertest::control(servertest::threadOf(a.body, "&Automaticas")["windows"][0],
                                "?Eco")["value"],
            "Nota: sigo");

  // Signing in again gives the user a new session.
  EXPECT_EQ(signInAndStart(demo, "demo", servertest::kDemoPassword, "02")["warehouse"], "02");
}

TEST_F(Server, CapsTheWorkersRunningAtOnce) {
  auto front = startFront({"--max-workers", "1"});
  ASSERT_TRUE(front->ok());
  Browser demo(front->port()), compras(front->port());
  signInAndStart(demo, "demo", servertest::kDemoPassword, "01");
  ASSERT_EQ(compras.login("compras2", servertest::kDemoPassword2).status, 200);
  Answer a = compras.start("02");
  EXPECT_EQ(a.status, 503) << a.text;
  EXPECT_NE(a.body["error"].get<std::string>().find("máximo"), std::string::npos);

  // "&Salir" signs out like the logout request, and frees the place.
  EXPECT_EQ(demo.open("&Salir").status, 200);
  a = compras.start("02");
  EXPECT_EQ(a.status, 200) << a.text;
}

TEST_F(Server, EndsASessionAfterTheIdleTime) {
  auto front = startFront({}, "PAVRQ_IDLE_MINUTES=0.02");  // 1.2 s
  ASSERT_TRUE(front->ok());
  Browser b(front->port());
  const json probe = [&] {
    signInAndStart(b, "demo", servertest::kDemoPassword, "01");
    return openProbe(b);
  }();
  const pid_t worker = workerPid(probe);
  std::this_thread::sleep_for(4500ms);
  const Answer a = b.get("/api/state");
  EXPECT_EQ(a.status, 401) << a.text;
  EXPECT_EQ(a.body["error"], "La sesión terminó por inactividad; vuelva a ingresar.");
  EXPECT_FALSE(servertest::processExists(worker));
}

// The delays themselves, on a clock of the test's own.
TEST(SignInThrottle, DelaysGrowPerUserAndPerAddressAndEndAtEightSeconds) {
  using Clock = host::SignInThrottle::Clock;
  const std::pair<int, int> delays[] = {{0, 0},    {1, 250},  {2, 500},  {3, 1000},
                                        {5, 4000}, {6, 8000}, {7, 8000}, {40, 8000}};
  for (const auto& [failures, ms] : delays)
    EXPECT_EQ(host::SignInThrottle::delayAfter(failures).count(), ms) << failures;

  host::SignInThrottle t;
  const Clock::time_point t0{};
  t.failed("ana", "10.0.0.1", t0);
  EXPECT_EQ(t.wait("ana", "10.0.0.2", t0 + 100ms).count(), 150);   // the user, elsewhere
  EXPECT_EQ(t.wait("luis", "10.0.0.1", t0 + 100ms).count(), 150);  // the address, another user
  EXPECT_EQ(t.wait("luis", "10.0.0.2", t0).count(), 0);
  EXPECT_EQ(t.wait("ana", "10.0.0.1", t0 + 250ms).count(), 0);
  t.failed("ana", "10.0.0.2", t0 + 300ms);  // the user's second failure: 500 ms
  EXPECT_EQ(t.wait("ana", "10.0.0.3", t0 + 400ms).count(), 400);
  t.succeeded("ana");
  EXPECT_EQ(t.wait("ana", "10.0.0.3", t0 + 400ms).count(), 0);
  // A quarter of an hour later the count starts again.
  t.failed("luis", "10.0.0.9", t0);
  t.failed("luis", "10.0.0.9", t0 + 1s);
  t.failed("luis", "10.0.0.8", t0 + 20min);
  EXPECT_EQ(t.wait("luis", "10.0.0.7", t0 + 20min).count(), 250);
}

// `pavrq play` on the same database: the probe through its menu entry and as an export.
TEST_F(Server, PlayRunsAScriptAndStopsAtTheFirstFailure) {
  const std::string database = database_->connectionString();
  auto play = [&](const std::string& script, std::vector<std::string> args) {
    std::ofstream(folder_->path() / "script.jsonl") << script;
    std::vector<std::string> all = {"play", "script.jsonl", "--db", database};
    all.insert(all.end(), args.begin(), args.end());
    return servertest::run(PAVRQ_TEST_HOST, all, folder_->path());
  };
  const std::vector<std::string> plant = {"--user", "demo", "--company",   "C01",
                                          "--site", "S01",  "--warehouse", "02"};
  const std::string passing =
      "# the probe sees the warehouse of the command line\n"
      "{\"open\": \"&Automaticas\"}\n"
      "{\"expect\": \"title\", \"text\": \"Prueba de sesión\"}\n"
      "{\"expect\": \"value\", \"control\": \"?Bodega\", \"value\": \"02\"}\n"
      "{\"event\": \"accept\", \"control\": \"?Nota\", \"value\": \"hola\"}\n"
      "{\"expect\": \"value\", \"control\": \"?Eco\", \"value\": \"Nota: hola\"}\n"
      "{\"event\": \"press\", \"control\": \"?OK\"}\n"
      "{\"call\": \"PAVRQ:WINGENRQUAUTO\"}\n"
      "{\"event\": \"close\"}\n";
  servertest::Outcome r = play(passing, plant);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("{\"result\":\"passed\"}"), std::string::npos) << r.out;

  // Without a workplace the user's first one (warehouse 01): line 4 fails, and says so.
  r = play(passing, {"--user", "demo"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  const size_t lastLine = r.out.rfind('\n', r.out.size() - 2);
  const json result =
      json::parse(r.out.substr(lastLine == std::string::npos ? 0 : lastLine + 1), nullptr, false);
  EXPECT_EQ(result["result"], "failed") << r.out;
  EXPECT_EQ(result["line"], 4) << r.out;
  EXPECT_EQ(result["failure"].get<std::string>().rfind("line 4", 0), 0u) << r.out;

  r = play("{\"open\": \"&No existe\"}\n", plant);
  EXPECT_EQ(r.exitCode, 2) << r.out;
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--user", "nadie"}, "there is no user"},
      {{"--user", "compras2", "--company", "C01", "--site", "S01", "--warehouse", "01"},
       "may not work at"},
      {{"--user", "demo", "--company", "C01"}, "together"},
  };
  for (const auto& [args, message] : refused) {
    r = play(passing, args);
    EXPECT_EQ(r.exitCode, 2) << message;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

}  // namespace
