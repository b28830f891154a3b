// Raw sockets to a server on this machine, for the tests and benchmarks that hold connections,
// send half a request or read only the status line.
#pragma once

#include <chrono>
#include <string>

namespace testsupport {

// A socket from 127.0.0.`from` (every 127/8 address is this machine) connected to `port` on
// 127.0.0.1; -1 when it could not be made.
int connectFrom(int port, int from);
// Sends all of `text` at once; false when the socket did not take it.
bool sendAll(int fd, const std::string& text);
// Whether the peer closed the socket within `wait` (what it sent meanwhile is read and dropped).
bool closedWithin(int fd, std::chrono::milliseconds wait);
// The status code of the HTTP answer read from `fd` within `wait`; 0 when none came.
int statusWithin(int fd, std::chrono::milliseconds wait);

}  // namespace testsupport
