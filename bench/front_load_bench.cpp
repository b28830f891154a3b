// The front under attack, measured on loopback (a plain program: the figures are the point).
//
// Guesses: 100 wrong passwords for one user at once from one address, and 16 sign-ins of
// unknown users at once from 16 addresses (each a full password check); reported: how they
// were answered (the 401s are the checks made).
//
// Held sockets and long requests: in each of five rounds 1,000 sockets send half a request line
// and hold it, and one signed-in session sends 1,000 polls at once that wait for news that does
// not come; meanwhile another signed-in user types into a form (the round trip through the
// front and that user's worker) and the shell is loaded (`GET /`). Reported: that user's round
// trips idle and under the load (median, 95th percentile), how the polls were answered, and the
// front's peak resident size (the guesses' password checks included).
//
// Long names: 10,000 sign-ins, each with a user name of its own a megabyte long (half of them
// with a Content-Length, half chunked), from 16 clients at once; reported: how they were
// answered and the front's peak resident size.
//
// The last lines, "NAME VALUE", are what bench/compare reads.
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench_front.h"
#include "support/loopback.h"

namespace {

using namespace std::chrono_literals;
using testsupport::connectFrom;
using testsupport::sendAll;
using testsupport::statusWithin;

constexpr int kRounds = 5;
constexpr int kHeld = 1000;
constexpr int kLongRequests = 1000;
constexpr int kTripsPerRound = 60;
constexpr int kShellLoadsPerRound = 4;
constexpr int kNames = 10000;
constexpr size_t kNameBytes = 1 << 20;
constexpr int kNameClients = 16;

double millisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

struct Spread {
  double median = 0, p95 = 0;
};
Spread spreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values[values.size() * 95 / 100]};
}

double megabytes(long kb) {
  return static_cast<double>(kb) / 1024.0;
}

// One round trip of the other user: the event typed, the new state back.
bool typeOnce(httplib::Client& browser, const benchfront::Session& s, int i,
              std::vector<double>& millis) {
  const auto start = std::chrono::steady_clock::now();
  auto r =
      browser.Post("/api/event", s.headers, benchfront::typing(s.thread, i), "application/json");
  millis.push_back(millisSince(start));
  return r && r->status == 200;
}

// The status of a sign-in sent from 127.0.0.`from`; 0 when none came.
int signInStatus(int port, int from, const std::string& user, const std::string& password) {
  const std::string body = "{\"user\": \"" + user + "\", \"password\": \"" + password + "\"}";
  const std::string request =
      "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n" + body;
  const int fd = connectFrom(port, from);
  const int status = fd >= 0 && sendAll(fd, request) ? statusWithin(fd, 60s) : 0;
  if (fd >= 0) close(fd);
  return status;
}

// `count` sign-ins at once, the `i`th as `attempt(i)` does it; how they were answered.
std::map<int, int> atOnce(int count, const std::function<int(int)>& attempt) {
  std::vector<int> statuses(static_cast<size_t>(count));
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i)
    threads.emplace_back([&, i] { statuses[static_cast<size_t>(i)] = attempt(i); });
  for (std::thread& t : threads) t.join();
  std::map<int, int> byStatus;
  for (const int s : statuses) ++byStatus[s];
  return byStatus;
}

struct LoadFigures {
  std::map<int, int> guesses, strangers;
  Spread idle, loaded;
  int shellOk = 0, shellTotal = 0;
  double slowestShell = 0;
  std::map<int, int> polls;  // status -> how many (0: none within 10 s)
  long hwmKb = 0, rssKb = 0;
  std::string error;
};

LoadFigures heldSocketsAndLongRequests() {
  LoadFigures f;
  benchfront::Front front;
  if (!front.ok()) {
    f.error = front.error();
    return f;
  }
  const int port = front.port();
  httplib::Client floodBrowser("127.0.0.1", port), browser("127.0.0.1", port);
  browser.set_keep_alive(true);
  browser.set_tcp_nodelay(true);
  browser.set_read_timeout(30s);
  const benchfront::Session flooder =
      benchfront::signIn(floodBrowser, "demo", benchfront::kPassword, "01");
  const benchfront::Session other =
      benchfront::signIn(browser, "compras2", benchfront::kPassword2, "02");
  if (!flooder.error.empty() || !other.error.empty()) {
    f.error = flooder.error + other.error;
    return f;
  }

  std::vector<double> idle, loaded;
  int typed = 0;
  for (int i = 0; i < 200; ++i)
    if (!typeOnce(browser, other, typed++, idle)) f.error = "an idle round trip failed";

  f.guesses = atOnce(100, [port](int i) {
    return signInStatus(port, 30, "demo", "adivinanza-" + std::to_string(i));
  });
  f.strangers = atOnce(16, [port](int i) {
    return signInStatus(port, 40 + i, "nadie" + std::to_string(i), "adivinanza");
  });

  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  const std::string poll = "GET /api/state?since=18446744073709551615 HTTP/1.1\r\n" + host +
                           "Cookie: " + flooder.cookie + "\r\n\r\n";
  for (int round = 0; round < kRounds && f.error.empty(); ++round) {
    // From five addresses each, 200 a piece (one address may hold 256).
    std::vector<int> held, polls;
    for (int i = 0; i < kHeld; ++i) {
      const int fd = connectFrom(port, 2 + i % 5);
      if (fd >= 0 && sendAll(fd, "GET /api/sta")) held.push_back(fd);
    }
    for (int i = 0; i < kLongRequests; ++i) {
      const int fd = connectFrom(port, 10 + i % 5);
      if (fd >= 0 && sendAll(fd, poll)) polls.push_back(fd);
    }
    for (int i = 0; i < kTripsPerRound; ++i) {
      if (!typeOnce(browser, other, typed++, loaded)) f.error = "a round trip under load failed";
      if (i % (kTripsPerRound / kShellLoadsPerRound) == 0) {
        httplib::Client page("127.0.0.1", port);
        const auto start = std::chrono::steady_clock::now();
        auto shell = page.Get("/");
        f.slowestShell = std::max(f.slowestShell, millisSince(start));
        ++f.shellTotal;
        if (shell && shell->status == 200) ++f.shellOk;
      }
    }
    f.hwmKb = std::max(f.hwmKb, benchfront::statusKb(front.pid(), "VmHWM"));
    f.rssKb = std::max(f.rssKb, benchfront::statusKb(front.pid(), "VmRSS"));
    for (const int fd : polls) ++f.polls[statusWithin(fd, 10s)];
    f.polls[0] += kLongRequests - static_cast<int>(polls.size());
    for (const int fd : held) close(fd);
    for (const int fd : polls) close(fd);
  }
  f.idle = spreadOf(idle);
  f.loaded = spreadOf(loaded);
  return f;
}

struct NameFigures {
  std::map<int, int> answers;  // status -> how many (0: the connection was reset first)
  long baseKb = 0, hwmKb = 0;
  double seconds = 0;
  std::string error;
};

// A sign-in whose user name is a megabyte long, `n` making it one of its own.
std::string longNameLogin(int n, const std::string& host, bool chunked) {
  std::string name = std::to_string(n) + "-";
  name.resize(kNameBytes, 'x');
  const std::string body = "{\"user\": \"" + name + "\", \"password\": \"clave\"}";
  std::string head = "POST /api/login HTTP/1.1\r\n" + host + "Content-Type: application/json\r\n";
  if (!chunked) return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", body.size());
  return head + "Transfer-Encoding: chunked\r\n\r\n" + size + body + "\r\n0\r\n\r\n";
}

NameFigures longNames() {
  NameFigures f;
  benchfront::Front front;
  if (!front.ok()) {
    f.error = front.error();
    return f;
  }
  const int port = front.port();
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  f.baseKb = benchfront::statusKb(front.pid(), "VmHWM");
  std::vector<std::map<int, int>> answers(kNameClients);
  std::atomic<int> next{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> clients;
  for (int c = 0; c < kNameClients; ++c)
    clients.emplace_back([&, c] {
      for (int n; (n = next++) < kNames;) {
        const std::string request = longNameLogin(n, host, n % 2 == 1);
        const int fd = connectFrom(port, 20 + c);
        if (fd < 0) {
          ++answers[c][-1];
          continue;
        }
        // Sent whole, as an attacker would; the front may close before it has all of it.
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        ++answers[c][statusWithin(fd, 10s)];
        close(fd);
      }
    });
  for (std::thread& t : clients) t.join();
  f.seconds = millisSince(start) / 1000;
  for (const auto& a : answers)
    for (const auto& [status, count] : a) f.answers[status] += count;
  f.hwmKb = benchfront::statusKb(front.pid(), "VmHWM");
  return f;
}

std::string counts(const std::map<int, int>& byStatus) {
  std::string out;
  for (const auto& [status, count] : byStatus) {
    if (!out.empty()) out += ", ";
    out += std::to_string(count) + " × " +
           (status == 0  ? std::string("none")
            : status < 0 ? "no socket"
                         : std::to_string(status));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Started as the front, a worker or the database set-up: be the `pavrq` command.
  if (const int code = benchfront::runAsHost(argc, argv); code >= 0) return code;
  std::signal(SIGPIPE, SIG_IGN);
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  const LoadFigures load = heldSocketsAndLongRequests();
  if (!load.error.empty()) {
    std::fprintf(stderr, "front_load_bench: %s\n", load.error.c_str());
    return 1;
  }
  std::printf("100 wrong passwords at once for one user from one address: %s\n",
              counts(load.guesses).c_str());
  std::printf("16 sign-ins at once of unknown users from 16 addresses: %s\n",
              counts(load.strangers).c_str());
  std::printf("round trip of another user, idle: median %.2f ms, p95 %.2f ms\n", load.idle.median,
              load.idle.p95);
  std::printf(
      "the same under %d held sockets and %d long requests of one session: median %.2f ms, "
      "p95 %.2f ms\n",
      kHeld, kLongRequests, load.loaded.median, load.loaded.p95);
  std::printf("GET / meanwhile: %d of %d answered 200, the slowest in %.1f ms\n", load.shellOk,
              load.shellTotal, load.slowestShell);
  std::printf("the long requests (%d rounds): %s\n", kRounds, counts(load.polls).c_str());
  std::printf("front: peak resident %.1f MB, resident under load at most %.1f MB\n",
              megabytes(load.hwmKb), megabytes(load.rssKb));

  const NameFigures names = longNames();
  if (!names.error.empty()) {
    std::fprintf(stderr, "front_load_bench: %s\n", names.error.c_str());
    return 1;
  }
  std::printf("%d sign-ins with user names of 1 MB in %.1f s: %s\n", kNames, names.seconds,
              counts(names.answers).c_str());
  std::printf("front: peak resident %.1f MB before them, %.1f MB after\n", megabytes(names.baseKb),
              megabytes(names.hwmKb));

  std::printf("front_load_p95_ms %.3f\n", load.loaded.p95);
  std::printf("front_load_peak_mb %.1f\n", megabytes(load.hwmKb));
  std::printf("front_shell_failures %d\n", load.shellTotal - load.shellOk);
  std::printf("front_names_peak_mb %.1f\n", megabytes(names.hwmKb));
  return 0;
}
