// `pavrq serve` as people use it: the front and its workers as real processes on loopback, a
// browser played by an HTTP client. Sign-in and its slowing, the CSRF token, a session from
// sign-in to sign-out, two users in two warehouses at once, a crashed worker, the cap on
// workers and the idle time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "host/server_fixture.h"
#include "support/test_database.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using servertest::Answer;
using servertest::Browser;
using servertest::Front;

using Server = servertest::ServerTest;

// The sign-in slowing's clock for a front of the test host: a file holding the milliseconds
// that have passed, moved by the test alone.
class SignInClock {
 public:
  explicit SignInClock(const servertest::Folder& folder)
      : file_(folder.path() / ("signin-clock-" + std::to_string(++made_))) {
    set(0);
  }
  void set(long ms) { std::ofstream(file_) << ms; }
  std::string environment() const { return "PAVRQ_TEST_SIGNIN_CLOCK=" + file_.string(); }

 private:
  static inline int made_ = 0;
  std::filesystem::path file_;
};

TEST_F(Server, RefusesAWrongPasswordAndSlowsRepeatedFailures) {
  SignInClock clock(*folder_);
  auto front = startFront({}, clock.environment());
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
  EXPECT_EQ(a.contentType.find("application/json"), 0u);
  EXPECT_TRUE(b.cookie.empty());

  // An unknown user is refused with the same words (after the lock has passed), and the
  // address is locked again, now for 500 ms.
  clock.set(400);
  a = b.login("nadie", "whatever-it-is");
  EXPECT_EQ(a.status, 401);
  EXPECT_EQ(a.body["error"], "Usuario o clave incorrectos");
  clock.set(899);
  EXPECT_EQ(b.login("demo", servertest::kDemoPassword).status, 429);

  clock.set(900);
  a = b.login("demo", servertest::kDemoPassword);
  EXPECT_EQ(a.status, 200) << a.text;
  EXPECT_FALSE(b.cookie.empty());
  EXPECT_NE(a.setCookie.find("HttpOnly"), std::string::npos) << a.setCookie;
  EXPECT_NE(a.setCookie.find("SameSite=Strict"), std::string::npos) << a.setCookie;
  EXPECT_EQ(a.body["user"], "demo");
  ASSERT_EQ(a.body["workplaces"].size(), 2u);
  EXPECT_EQ(a.body["workplaces"][1]["warehouse"], "02");
  // A sign-in that succeeds takes its attempt back from the address: another user goes on.
  Browser other(front->port());
  EXPECT_EQ(other.login("compras2", servertest::kDemoPassword2).status, 200);
}

// 100 guesses at once for one user from one address: each burst gets as many password checks
// as the slowing allows at that moment (one), the rest wait, and the right password still
// goes through once the wait has passed.
TEST_F(Server, ConcurrentGuessesTakeTurnsAtThePasswordCheck) {
  SignInClock clock(*folder_);
  auto front = startFront({}, clock.environment());
  ASSERT_TRUE(front->ok());
  auto burst = [&] {
    std::vector<int> statuses(100);
    std::vector<std::thread> guesses;
    for (size_t i = 0; i < statuses.size(); ++i)
      guesses.emplace_back([&, i] {
        Browser b(front->port());
        statuses[i] = b.login("demo", "guess-" + std::to_string(i)).status;
      });
    for (std::thread& t : guesses) t.join();
    std::map<int, int> counts;
    for (int s : statuses) ++counts[s];
    return counts;
  };
  EXPECT_EQ(burst(), (std::map<int, int>{{401, 1}, {429, 99}}));
  clock.set(250);  // the first failure's wait has passed
  EXPECT_EQ(burst(), (std::map<int, int>{{401, 1}, {429, 99}}));
  clock.set(500);  // the second's (500 ms) has not
  EXPECT_EQ(burst(), (std::map<int, int>{{429, 100}}));
  clock.set(750);
  Browser b(front->port());
  EXPECT_EQ(b.login("demo", servertest::kDemoPassword).status, 200);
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
  // The header is compared exactly as it was sent: nothing of it is decoded or cut off.
  std::string upper = b.csrf;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  char encoded[4];
  std::snprintf(encoded, sizeof encoded, "%%%02x", static_cast<unsigned char>(b.csrf[0]));
  for (const std::string& forged : {b.csrf + "%00junk", b.csrf + "%00", encoded + b.csrf.substr(1),
                                    b.csrf.substr(0, b.csrf.size() - 1), upper}) {
    b.wrongCsrf = forged;
    EXPECT_EQ(b.start("01").status, 403) << forged;
  }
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

// A request as another page or another name would send it.
int rawStatus(int port, const std::string& method, const std::string& path,
              const httplib::Headers& headers, const std::string& body = "",
              const std::string& type = "application/json", std::string* setCookie = nullptr) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(60s);
  const httplib::Result r = method == "POST"
                                ? client.Post(path.c_str(), headers, body, type.c_str())
                                : client.Get(path.c_str(), headers);
  if (!r) return 0;
  if (setCookie) *setCookie = r->get_header_value("Set-Cookie");
  return r->status;
}

// The status of the answer to `head` (a request line and headers) sent as it stands on a socket
// of its own, without any body; 0 when none came.
int statusOfHead(int port, const std::string& head) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size())) {
    char buffer[4096];
    for (ssize_t n;
         answer.find("\r\n") == std::string::npos && (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
      answer.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

TEST_F(Server, RefusesRequestsOfAnotherSiteOrNameAndBodiesTooLarge) {
  auto front = startFront();
  ASSERT_TRUE(front->ok());
  const int port = front->port();
  const std::string login = json{{"user", "demo"}, {"password", servertest::kDemoPassword}}.dump();
  const std::string self = "http://127.0.0.1:" + std::to_string(port);
  std::string cookie;
  // A form of another site can post text/plain: refused, and nobody is signed in.
  EXPECT_EQ(rawStatus(port, "POST", "/api/login", {{"Origin", "http://evil.example"}}, login,
                      "text/plain", &cookie),
            403);
  EXPECT_EQ(rawStatus(port, "POST", "/api/login", {}, login, "text/plain", &cookie), 415);
  EXPECT_EQ(rawStatus(port, "POST", "/api/login", {}, login, "application/x-www-form-urlencoded"),
            415);
  EXPECT_TRUE(cookie.empty()) << cookie;
  EXPECT_EQ(rawStatus(port, "POST", "/api/login", {{"Sec-Fetch-Site", "cross-site"}}, login), 403);
  EXPECT_EQ(rawStatus(port, "POST", "/api/login", {{"Origin", "null"}}, login), 403);
  // Another name that resolves here (DNS rebinding): refused, whatever it asks.
  const httplib::Headers evil = {{"Host", "evil.example"}, {"Origin", "http://evil.example"}};
  EXPECT_EQ(rawStatus(port, "GET", "/", evil), 421);
  EXPECT_EQ(rawStatus(port, "GET", "/api/state", evil), 421);
  EXPECT_EQ(rawStatus(port, "POST", "/api/login", evil, login), 421);
  EXPECT_EQ(rawStatus(port, "GET", "/api/state", {{"Host", "127.0.0.1:1"}}), 421);
  // This origin, by its address or as localhost, goes on.
  EXPECT_EQ(
      rawStatus(port, "POST", "/api/login", {{"Origin", self}, {"Sec-Fetch-Site", "same-origin"}},
                login, "application/json; charset=utf-8"),
      200);
  EXPECT_EQ(rawStatus(port, "GET", "/api/state", {{"Host", "localhost:" + std::to_string(port)}}),
            401);
  // Bodies larger than the endpoint needs are refused before they are read.
  EXPECT_EQ(
      statusOfHead(port, "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                             "\r\nContent-Type: application/json\r\n"
                             "Content-Length: 1048576\r\n\r\n"),
      413);
  EXPECT_EQ(rawStatus(port, "POST", "/api/login", {}, std::string(3000, ' ') + login), 413);

  Browser b(port);
  signInAndStart(b, "demo", servertest::kDemoPassword, "01");
  const json probe = openProbe(b);
  ASSERT_EQ(probe["id"], 1);
  EXPECT_EQ(
      b.post("/api/event",
             {{"thread", 1}, {"event", {{"event", "close"}}}, {"pad", std::string(9000, 'x')}})
          .status,
      413);
  // Numbers are read with their range: these are not thread 1.
  for (const char* thread : {"4294967297", "18446744073709551617", "-4294967295", "1.0"}) {
    const std::string event =
        std::string("{\"thread\": ") + thread + ", \"event\": {\"event\": \"close\"}}";
    const int status =
        rawStatus(port, "POST", "/api/event",
                  {{"Cookie", "pavrq_session=" + b.cookie}, {"X-CSRF-Token", b.csrf}}, event);
    EXPECT_TRUE(status == 400 || status == 404) << thread << ": " << status;
  }
  const Answer state = b.get("/api/state");
  EXPECT_FALSE(servertest::threadOf(state.body, "&Automaticas").is_null());
  EXPECT_EQ(servertest::threadOf(state.body, "&Automaticas").value("ended", false), false);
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

// `pavrq play` with two sessions at their workplaces and a check that reads the session's
// variables: each call answers with the warehouse of its own session.
TEST_F(Server, PlayRunsSessionsAsNamedUsersAndCallsChecks) {
  const std::string database = database_->connectionString();
  auto play = [&](const std::string& script) {
    std::ofstream(folder_->path() / "sessions.jsonl") << script;
    return servertest::run(PAVRQ_TEST_HOST,
                           {"play", "sessions.jsonl", "--db", database, "--user", "demo",
                            "--company", "C01", "--site", "S01", "--warehouse", "01"},
                           folder_->path());
  };
  servertest::Outcome r = play(
      "{\"open\": \"&Automaticas\"}\n"
      "{\"expect\": \"value\", \"control\": \"?Bodega\", \"value\": \"01\"}\n"
      "{\"session\": \"b\", \"user\": \"compras2\", \"company\": \"C01\", \"site\": \"S01\", "
      "\"warehouse\": \"02\"}\n"
      "{\"call\": \"PAVRQ:PRUEBABODEGA\", \"args\": [\"B\", 0]}\n"
      "{\"expect\": \"returns\", \"value\": \"B02\"}\n"
      "{\"open\": \"&Automaticas\"}\n"
      "{\"expect\": \"value\", \"control\": \"?Bodega\", \"value\": \"02\"}\n"
      "{\"session\": \"main\"}\n"
      "{\"event\": \"press\", \"control\": \"?OK\"}\n"
      "{\"call\": \"PAVRQ:PRUEBABODEGA\", \"args\": [\"A\", 0]}\n"
      "{\"expect\": \"returns\", \"value\": \"A01\"}\n"
      "{\"call\": \"PAVRQ:PRUEBABODEGA\", \"args\": [\"\", 21]}\n"
      "{\"expect\": \"returns\", \"value\": \"42\"}\n"
      "{\"session\": \"b\"}\n"
      "{\"event\": \"close\"}\n");
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("{\"line\":4,\"returns\":\"B02\",\"session\":\"b\"}"), std::string::npos)
      << r.out;

  const std::pair<std::string, std::string> failing[] = {
      {"{\"call\": \"PAVRQ:PRUEBABODEGA\", \"args\": [\"A\", 0]}\n"
       "{\"expect\": \"returns\", \"value\": \"A02\"}\n",
       "line 2: expected the check to answer \"A02\", it answered \"A01\""},
      {"{\"call\": \"PAVRQ:PRUEBABODEGA\", \"args\": [\"A\"]}\n",
       "line 1: PAVRQ:PRUEBABODEGA takes 2 arguments, the call gives 1"},
      {"{\"call\": \"PAVRQ:PRUEBABODEGA\", \"args\": [1, 2]}\n",
       "line 1: argument 1 of PAVRQ:PRUEBABODEGA is a text"},
      {"{\"open\": \"&Automaticas\"}\n{\"session\": \"b\", \"user\": \"compras2\", \"company\": "
       "\"C01\", \"site\": \"S01\", \"warehouse\": \"01\"}\n",
       "line 2: the user \"compras2\" may not work at C01/S01/01"},
  };
  for (const auto& [script, failure] : failing) {
    r = play(script);
    EXPECT_NE(r.exitCode, 0) << script;
    EXPECT_NE(r.out.find(json(failure).dump()), std::string::npos) << r.out;
  }
}

}  // namespace
