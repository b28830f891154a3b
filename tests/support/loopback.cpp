/*
 * Opens plain TCP connections over loopback and watches what comes back on them. The caller owns
 * the descriptor from connectFrom and passes it to the other functions, none of which closes it.
 * Both waits poll in slices of 100 ms, so they can overrun their limit by about one slice.
 */
#include "support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

int connectFrom(int port, int from) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // `from` fills the low bits: 2 gives 0x7f000002, which is 127.0.0.2. The port stays 0, so the
  // system picks one.
  local.sin_addr.s_addr = htonl(0x7f000000u | static_cast<uint32_t>(from));
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<uint16_t>(port));
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool sendAll(int fd, const std::string& text) {
  return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

bool closedWithin(int fd, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  char buffer[4096];
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // 0 is an orderly close; an error such as a reset counts as closed too.
    if (n <= 0) return true;
  }
  return false;
}

int statusWithin(int fd, std::chrono::milliseconds wait) {
  std::string answer;
  const auto until = std::chrono::steady_clock::now() + wait;
  char buffer[4096];
  while (answer.find("\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  // The prefix is 9 characters long, so "HTTP/1.1 404 Not Found" is read from "404" on and gives
  // 404.
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

}  // namespace testsupport
