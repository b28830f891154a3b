// A loopback SMTP server for one test: it accepts every message and keeps its text.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Answers SMTP clients on a free loopback port from its own thread, so a test can send real mail
// and read what arrived. The constructor opens the socket and starts the thread; serve takes one
// client at a time, and session follows the dialogue and stores recipients and messages. The test
// reads them as copies under the mutex the thread also uses.
class SmtpSink {
 public:
  SmtpSink() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    // The port was left at zero, so the system chose it and it has to be read back.
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 4);
    thread_ = std::thread([this] { serve(); });
  }
  ~SmtpSink() {
    // Set before the socket closes, so the loop ends once accept is released; join then keeps the
    // members alive until the thread is done.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int port() const { return port_; }
  std::vector<std::string> messages() {
    std::lock_guard l(mutex_);
    return messages_;
  }
  std::vector<std::string> recipients() {
    std::lock_guard l(mutex_);
    return rcpt_;
  }

 private:
  void serve() {
    while (!stop_) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      session(c);
      ::close(c);
    }
  }
  static void say(int c, const std::string& s) { (void)!::write(c, s.data(), s.size()); }
  void session(int c) {
    say(c, "220 sink ESMTP\r\n");
    std::string buf;
    bool data = false;
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(c, chunk, sizeof chunk);
      if (n <= 0) return;
      // A read may bring part of a line or several at once, so input is buffered and taken out
      // piece by piece.
      buf.append(chunk, static_cast<size_t>(n));
      for (;;) {
        if (data) {
          const size_t end = buf.find("\r\n.\r\n");
          if (end == std::string::npos) break;
          {
            std::lock_guard l(mutex_);
            // Stored before the reply, so a client that has its 250 can rely on the message being
            // here.
            messages_.push_back(buf.substr(0, end));
          }
          // Removes the text and the five-character end mark; what follows is read as commands
          // again.
          buf.erase(0, end + 5);
          data = false;
          say(c, "250 ok\r\n");
          continue;
        }
        const size_t eol = buf.find("\r\n");
        if (eol == std::string::npos) break;
        const std::string line = buf.substr(0, eol);
        buf.erase(0, eol + 2);
        if (line.rfind("EHLO", 0) == 0 || line.rfind("HELO", 0) == 0) {
          say(c, "250 sink\r\n");
        } else if (line.rfind("RCPT", 0) == 0) {
          std::lock_guard l(mutex_);
          // The whole command line is kept, not just the address.
          rcpt_.push_back(line);
          say(c, "250 ok\r\n");
        } else if (line == "DATA") {
          data = true;
          say(c, "354 go on\r\n");
        } else if (line == "QUIT") {
          say(c, "221 bye\r\n");
          return;
        } else {
          say(c, "250 ok\r\n");
        }
      }
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> messages_;
  std::vector<std::string> rcpt_;
};
