// Slows down guessing passwords: after each failed sign-in the user name and the client address
// that failed must wait before the next attempt, 250 ms after the first failure and twice as
// long after each further one, at most 8 s. Failures are forgotten a quarter of an hour after
// the last one, and a user's when they sign in.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace host {

class SignInThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  // How long an attempt of `user` from `address` must still wait; zero when it may go on.
  std::chrono::milliseconds wait(const std::string& user, const std::string& address,
                                 Clock::time_point now);
  void failed(const std::string& user, const std::string& address, Clock::time_point now);
  void succeeded(const std::string& user);

  // The wait after `failures` failures in a row.
  static std::chrono::milliseconds delayAfter(int failures);

  struct Record {
    int failures = 0;
    Clock::time_point lockedUntil, last;
  };

 private:
  static void note(std::map<std::string, Record>& records, const std::string& key,
                   Clock::time_point now);
  static void forgetOld(std::map<std::string, Record>& records, Clock::time_point now);

  std::mutex mutex_;
  std::map<std::string, Record> byUser_, byAddress_;
};

}  // namespace host
