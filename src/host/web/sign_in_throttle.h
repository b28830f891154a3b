// Slows down guessing passwords. Every sign-in attempt counts as a failure of its user name and
// of its client address before the password is checked, both at once under one lock: the next
// attempt of either must wait 250 ms after the first, twice as long after each further one, at
// most 8 s, and while a check of either is still running. So a burst of concurrent guesses gets
// one check and the others their wait, whatever the machine's speed. A sign-in that succeeds
// forgets the user's failures and takes its attempt back from the address; an attempt whose
// password was never checked (the users could not be read) is taken back from both. Failures
// are forgotten a quarter of an hour after the last one.
//
// The records are held in two tables of bounded size, the least recently used going first, and
// a user name is cut to kMaxNameLength bytes before it is looked up or stored, so that guessing
// with ever new or ever longer names cannot grow the front.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace host {

class SignInThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kMaxNameLength = 64;
  static constexpr size_t kDefaultCapacity = 10000;

  // One attempt. When admitted() it is counted and its check is running: say refused() or
  // succeeded() when the check has answered; an attempt left without either was not checked.
  class Attempt {
   public:
    Attempt(Attempt&& other) noexcept;
    Attempt& operator=(Attempt&&) = delete;
    ~Attempt();
    bool admitted() const { return wait_.count() == 0; }
    // How long the caller must still wait; zero when admitted.
    std::chrono::milliseconds wait() const { return wait_; }
    void refused();
    void succeeded();

   private:
    friend class SignInThrottle;
    Attempt(SignInThrottle* throttle, std::string user, std::string address,
            std::chrono::milliseconds wait);
    SignInThrottle* throttle_;
    std::string user_, address_;
    std::chrono::milliseconds wait_;
  };

  explicit SignInThrottle(size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  // Admits an attempt of `user` from `address` at `now`, or says how long it must wait.
  Attempt attempt(std::string_view user, std::string_view address, Clock::time_point now);

  // The wait after `failures` failures in a row.
  static std::chrono::milliseconds delayAfter(int failures);

  // Records held: of user names, of addresses.
  size_t users() const;
  size_t addresses() const;

  struct Record {
    int failures = 0;
    Clock::time_point lockedUntil, last;
    bool checking = false;
    // What the attempt being checked changed, to take it back.
    Clock::time_point lockedBefore, lastBefore;
  };

 private:
  enum class Outcome { Refused, Succeeded, NotChecked };

  // A bounded table, the most recently used first.
  class Table {
   public:
    Record* find(const std::string& key);
    Record& touch(const std::string& key, size_t capacity);
    void erase(const std::string& key);
    size_t size() const { return index_.size(); }

   private:
    using Order = std::list<std::pair<std::string, Record>>;
    Order order_;
    std::unordered_map<std::string, Order::iterator> index_;
  };

  void finish(const std::string& user, const std::string& address, Outcome outcome);
  static void count(Record& r, Clock::time_point now);
  static void takeBack(Table& table, const std::string& key, Record& r);

  const size_t capacity_;
  mutable std::mutex mutex_;
  Table byUser_, byAddress_;
};

// The clock the front's throttle reads; the steady clock unless one was set (before the front
// starts) by a program that needs a clock of its own.
SignInThrottle::Clock::time_point signInClockNow();
void setSignInClock(std::function<SignInThrottle::Clock::time_point()> clock);

}  // namespace host
