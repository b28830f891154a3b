// The front under load and attack, as processes on loopback: slow and held sockets, floods of
// polls from one session, the cap on connections per address, the WebSocket's upgrade checks
// and its pushes, and workers reachable only through their private Unix sockets.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "host/server_fixture.h"
#include "support/loopback.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using servertest::Answer;
using servertest::Browser;
using Front = servertest::ServerTest;
using testsupport::closedWithin;
using testsupport::connectFrom;
using testsupport::sendAll;
using testsupport::statusWithin;

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace net = boost::asio;

// The inodes of the process's sockets.
std::set<std::string> socketInodes(pid_t pid) {
  std::set<std::string> inodes;
  std::error_code ec;
  for (const auto& e :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = std::filesystem::read_symlink(e.path(), ec).string();
    if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
  }
  return inodes;
}

// A WebSocket to the feed with the headers a page sends; the handshake's status (101 when it
// opened).
struct FeedClient {
  net::io_context io;
  websocket::stream<beast::tcp_stream> ws{io};
  int status = 0;

  FeedClient(int port, const std::string& cookie, const std::string& protocols,
             const std::string& origin) {
    const std::string self = "127.0.0.1:" + std::to_string(port);
    beast::error_code ec;
    beast::get_lowest_layer(ws).connect(
        net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)),
        ec);
    if (ec) return;
    ws.set_option(websocket::stream_base::decorator([&](websocket::request_type& req) {
      if (!cookie.empty()) req.set(beast::http::field::cookie, "pavrq_session=" + cookie);
      if (!protocols.empty()) req.set(beast::http::field::sec_websocket_protocol, protocols);
      if (!origin.empty()) req.set(beast::http::field::origin, origin);
    }));
    beast::get_lowest_layer(ws).expires_after(10s);
    websocket::response_type res;
    ws.handshake(res, self, "/api/feed", ec);
    status = res.result_int();
    beast::get_lowest_layer(ws).expires_never();
  }

  // The next state pushed, within `wait`; a null JSON when none came or the socket closed.
  json next(std::chrono::milliseconds wait) {
    beast::get_lowest_layer(ws).expires_after(wait);
    beast::flat_buffer buffer;
    beast::error_code ec;
    ws.read(buffer, ec);
    if (ec) return json();
    return json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
  }
};

TEST_F(Front, TheFeedOpensOnlyForTheSessionsTokenAndOriginAndPushesItsNews) {
  auto front = startFront();
  ASSERT_TRUE(front->ok());
  const int port = front->port();
  Browser b(port);
  signInAndStart(b, "demo", servertest::kDemoPassword, "01");
  const json probe = openProbe(b);
  const std::string self = "http://127.0.0.1:" + std::to_string(port);
  const std::string token = "pavrq, csrf." + b.csrf;

  // The upgrade as a page would send it, with or without each thing it needs.
  auto upgradeStatus = [port](const std::string& cookie, const std::string& protocols,
                              const std::string& origin, const std::string& host) {
    std::string head = "GET /api/feed HTTP/1.1\r\nHost: " + host +
                       "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                       "Sec-WebSocket-Version: 13\r\n";
    if (!cookie.empty()) head += "Cookie: pavrq_session=" + cookie + "\r\n";
    if (!protocols.empty()) head += "Sec-WebSocket-Protocol: " + protocols + "\r\n";
    if (!origin.empty()) head += "Origin: " + origin + "\r\n";
    const int fd = connectFrom(port, 1);
    const int status = sendAll(fd, head + "\r\n") ? statusWithin(fd, 5s) : 0;
    close(fd);
    return status;
  };
  const std::string here = "127.0.0.1:" + std::to_string(port);
  struct Refused {
    const char* why;
    std::string cookie, protocols, origin, host;
    int status;
  };
  const Refused refused[] = {
      {"no origin", b.cookie, token, "", here, 403},
      {"another site", b.cookie, token, "http://evil.example", here, 403},
      {"no token", b.cookie, "pavrq", self, here, 403},
      {"a wrong token", b.cookie, "pavrq, csrf." + std::string(64, 'a'), self, here, 403},
      {"the token with more after it", b.cookie, token + "%00junk", self, here, 403},
      {"the token without our protocol", b.cookie, "csrf." + b.csrf, self, here, 403},
      {"no cookie", "", token, self, here, 401},
      {"another name", b.cookie, token, "http://evil.example", "evil.example", 421},
      {"all it needs", b.cookie, token, self, here, 101},
  };
  for (const Refused& r : refused)
    EXPECT_EQ(upgradeStatus(r.cookie, r.protocols, r.origin, r.host), r.status) << r.why;

  FeedClient feed(port, b.cookie, token, self);
  ASSERT_EQ(feed.status, 101);
  json pushed = feed.next(5s);
  EXPECT_EQ(pushed["started"], true);
  EXPECT_EQ(pushed["csrf"], b.csrf);
  EXPECT_TRUE(servertest::threadOf(pushed, "&Automaticas").is_object()) << pushed;

  // A change made through another request reaches the socket by itself.
  ASSERT_EQ(b.event(probe["id"], {{"event", "accept"}, {"control", "?Nota"}, {"value", "empujado"}})
                .status,
            200);
  std::string echo;
  for (int i = 0; i < 20 && echo != "Nota: empujado"; ++i) {
    pushed = feed.next(5s);
    if (!pushed.is_object()) break;
    const json& t = servertest::threadOf(pushed, "&Automaticas");
    if (t.is_object()) echo = servertest::control(t["windows"][0], "?Eco").value("value", "");
  }
  EXPECT_EQ(echo, "Nota: empujado");

  // Signing out closes the socket.
  ASSERT_EQ(b.post("/api/logout", json::object()).status, 200);
  bool closed = false;
  for (int i = 0; i < 20 && !closed; ++i) closed = feed.next(5s).is_null();
  EXPECT_TRUE(closed);
}

TEST_F(Front, CapsTheConnectionsOfOneAddress) {
  auto front = startFront({}, "PAVRQ_CONNECTIONS_PER_ADDRESS=4");
  ASSERT_TRUE(front->ok());
  const int port = front->port();
  std::vector<int> held;
  for (int i = 0; i < 4; ++i) held.push_back(connectFrom(port, 2));
  const int extra = connectFrom(port, 2);
  ASSERT_GE(extra, 0);
  EXPECT_TRUE(closedWithin(extra, 3s));
  for (const int fd : held) EXPECT_FALSE(closedWithin(fd, 10ms));
  // Another address is served meanwhile; a place given back is taken again.
  const int other = connectFrom(port, 3);
  ASSERT_TRUE(
      sendAll(other, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n"));
  EXPECT_EQ(statusWithin(other, 5s), 200);
  close(held.back());
  held.pop_back();
  std::this_thread::sleep_for(200ms);
  const int again = connectFrom(port, 2);
  ASSERT_TRUE(
      sendAll(again, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n"));
  EXPECT_EQ(statusWithin(again, 5s), 200);
  for (const int fd : held) close(fd);
  for (const int fd : {extra, other, again}) close(fd);
}

// 1,000 sockets that send half a request line and hold it, and 1,000 polls at once from one
// session that wait for news that does not come: another user's requests go on being answered,
// the shell is served, and the held sockets are closed by their deadline. How fast, and the
// front's memory meanwhile, front_load_bench measures.
TEST_F(Front, HeldSocketsAndAFloodOfPollsLeaveOtherUsersServed) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  ASSERT_GE(files.rlim_cur, 4096u) << "too few descriptors for this test";

  auto front = startFront();
  ASSERT_TRUE(front->ok());
  const int port = front->port();
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  Browser flooder(port), other(port);
  signInAndStart(flooder, "demo", servertest::kDemoPassword, "01");
  signInAndStart(other, "compras2", servertest::kDemoPassword2, "02");
  const json probe = openProbe(other);
  ASSERT_TRUE(probe.is_object());

  // From five addresses, 200 each (the cap of one address is 256).
  std::vector<int> slow;
  for (int i = 0; i < 1000; ++i) {
    const int fd = connectFrom(port, 2 + i % 5);
    ASSERT_GE(fd, 0) << i;
    ASSERT_TRUE(sendAll(fd, "GET /api/sta"));
    slow.push_back(fd);
  }
  const auto slowSince = std::chrono::steady_clock::now();
  std::vector<int> polls;
  const std::string poll = "GET /api/state?since=18446744073709551615 HTTP/1.1\r\n" + host +
                           "Cookie: pavrq_session=" + flooder.cookie + "\r\n\r\n";
  for (int i = 0; i < 1000; ++i) {
    const int fd = connectFrom(port, 10 + i % 5);
    ASSERT_GE(fd, 0) << i;
    ASSERT_TRUE(sendAll(fd, poll));
    polls.push_back(fd);
  }

  for (int i = 0; i < 20; ++i) {
    const Answer a = other.event(
        probe["id"], {{"event", "accept"}, {"control", "?Nota"}, {"value", std::to_string(i)}});
    ASSERT_EQ(a.status, 200) << a.text;
    EXPECT_EQ(servertest::control(servertest::threadOf(a.body, "&Automaticas")["windows"][0],
                                  "?Eco")["value"],
              "Nota: " + std::to_string(i));
  }
  EXPECT_EQ(other.get("/").status, 200);

  // Every poll is answered: the state after its wait, or refused at once beyond the session's
  // share of waiting polls.
  std::map<int, int> statuses;
  for (const int fd : polls) ++statuses[statusWithin(fd, 10s)];
  EXPECT_EQ(statuses.count(0), 0u) << statuses[0] << " polls got no answer";
  EXPECT_GT(statuses[200], 0);
  EXPECT_EQ(statuses[200] + statuses[503], 1000);

  // The held sockets go at their deadline (10 s for a request's head).
  int open = 0;
  for (const int fd : slow) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        slowSince + 15s - std::chrono::steady_clock::now());
    if (!closedWithin(fd, std::max(left, std::chrono::milliseconds(1)))) ++open;
  }
  EXPECT_EQ(open, 0);
  for (const int fd : slow) close(fd);
  for (const int fd : polls) close(fd);
}

TEST_F(Front, WorkersListenOnlyOnASocketInAPrivateFolderOverKeptConnections) {
  auto front = startFront();
  ASSERT_TRUE(front->ok());
  Browser b(front->port());
  signInAndStart(b, "demo", servertest::kDemoPassword, "01");
  const json probe = openProbe(b);
  const pid_t worker = workerPid(probe);
  ASSERT_GT(worker, 0);

  // No TCP socket of the worker listens; its Unix socket does, in a folder of ours alone.
  const std::set<std::string> inodes = socketInodes(worker);
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string f[10];
      for (std::string& x : f) fields >> x;
      EXPECT_FALSE(f[3] == "0A" && inodes.count(f[9])) << "the worker listens on TCP: " << line;
    }
  }
  std::string path;
  {
    std::ifstream in("/proc/net/unix");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string num, refs, protocol, flags, type, st, inode, p;
      fields >> num >> refs >> protocol >> flags >> type >> st >> inode >> p;
      if (inodes.count(inode) && flags == "00010000" && !p.empty()) path = p;
    }
  }
  ASSERT_FALSE(path.empty()) << "no listening Unix socket of the worker";
  struct stat folder {};
  ASSERT_EQ(stat(std::filesystem::path(path).parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << path;
  EXPECT_EQ(folder.st_uid, getuid());

  // Whoever reaches it without the secret gets nothing.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_TRUE(sendAll(fd, "GET /state HTTP/1.1\r\nHost: worker\r\n\r\n"));
  EXPECT_EQ(statusWithin(fd, 5s), 403);
  close(fd);

  // Request after request go over the connections the front keeps: the worker's sockets stay
  // the same ones.
  ASSERT_EQ(
      b.event(probe["id"], {{"event", "accept"}, {"control", "?Nota"}, {"value", "a"}}).status,
      200);
  const std::set<std::string> before = socketInodes(worker);
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(
        b.event(probe["id"], {{"event", "accept"}, {"control", "?Nota"}, {"value", "b"}}).status,
        200);
  EXPECT_EQ(socketInodes(worker), before);
}

}  // namespace
