/*
 * Keeps a record per user name and per client address and decides from both whether an attempt may
 * go ahead. attempt() counts an admitted attempt in both records in advance and hands out an
 * Attempt; refused(), succeeded() or, failing these, its destructor reports once through finish(),
 * which lets that count stand or undoes it. The throttle's mutex guards the records, while the
 * replaceable clock has a mutex of its own.
 */
#include "host/web/sign_in_throttle.h"

#include <algorithm>
#include <utility>

namespace host {

namespace {

constexpr std::chrono::minutes kForgetAfter{15};

std::string cappedName(std::string_view user) {
  return std::string(user.substr(0, SignInThrottle::kMaxNameLength));
}

std::chrono::milliseconds left(const SignInThrottle::Record* r,
                               SignInThrottle::Clock::time_point now) {
  if (!r) return std::chrono::milliseconds(0);
  std::chrono::milliseconds wait(0);
  // Rounded up, because a wait of zero means admitted: with 0.4 ms left, rounding down would let
  // the attempt through early.
  if (r->lockedUntil > now)
    wait = std::chrono::ceil<std::chrono::milliseconds>(r->lockedUntil - now);
  // Another check of the same name or address is still running: this one waits its turn.
  if (r->checking) wait = std::max(wait, std::chrono::milliseconds(1));
  return wait;
}

std::mutex& clockMutex() {
  static std::mutex m;
  return m;
}

std::function<SignInThrottle::Clock::time_point()>& clockSlot() {
  static std::function<SignInThrottle::Clock::time_point()> clock;
  return clock;
}

}  // namespace

SignInThrottle::Record* SignInThrottle::Table::find(const std::string& key) {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &it->second->second;
}

SignInThrottle::Record& SignInThrottle::Table::touch(const std::string& key, size_t capacity) {
  if (const auto it = index_.find(key); it != index_.end()) {
    // Splicing moves the node without invalidating the iterator kept in index_.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
  }
  // Makes room before inserting; a capacity of 0 counts as 1, so the new record has a place.
  while (!order_.empty() && order_.size() >= std::max<size_t>(capacity, 1)) {
    index_.erase(order_.back().first);
    order_.pop_back();
  }
  order_.emplace_front(key, Record{});
  index_.emplace(key, order_.begin());
  return order_.front().second;
}

void SignInThrottle::Table::erase(const std::string& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return;
  order_.erase(it->second);
  index_.erase(it);
}

std::chrono::milliseconds SignInThrottle::delayAfter(int failures) {
  if (failures <= 0) return std::chrono::milliseconds(0);
  // Capping the shift keeps a long run of failures from overflowing: 1 failure gives 250 ms, 3
  // give 1000, 6 give 8000, and 7 or more compute 16000, which the minimum cuts to 8000.
  const int doublings = std::min(failures - 1, 6);
  return std::min(std::chrono::milliseconds(250 << doublings), std::chrono::milliseconds(8000));
}

void SignInThrottle::count(Record& r, Clock::time_point now) {
  if (r.failures > 0 && now - r.last > kForgetAfter) r.failures = 0;
  // Saved before the change, so that takeBack() can restore them; one saved pair is enough because
  // left() admits no second attempt while `checking` is set.
  r.lockedBefore = r.lockedUntil;
  r.lastBefore = r.last;
  ++r.failures;
  r.last = now;
  r.lockedUntil = now + delayAfter(r.failures);
  r.checking = true;
}

void SignInThrottle::takeBack(Table& table, const std::string& key, Record& r) {
  if (r.failures > 0) --r.failures;
  r.lockedUntil = r.lockedBefore;
  r.last = r.lastBefore;
  // Must come last: `r` lives in this table and is gone after the erase.
  if (r.failures == 0) table.erase(key);
}

SignInThrottle::Attempt SignInThrottle::attempt(std::string_view user, std::string_view address,
                                                Clock::time_point now) {
  std::string name = cappedName(user), from(address);
  std::lock_guard lock(mutex_);
  // Uses find(), not touch(), so an attempt turned away neither creates a record nor keeps one
  // from being evicted.
  const std::chrono::milliseconds wait =
      std::max(left(byUser_.find(name), now), left(byAddress_.find(from), now));
  if (wait.count() > 0) return Attempt(nullptr, {}, {}, wait);
  count(byUser_.touch(name, capacity_), now);
  count(byAddress_.touch(from, capacity_), now);
  return Attempt(this, std::move(name), std::move(from), std::chrono::milliseconds(0));
}

void SignInThrottle::finish(const std::string& user, const std::string& address, Outcome outcome) {
  std::lock_guard lock(mutex_);
  // A record pushed out of its table meanwhile is simply gone.
  if (outcome == Outcome::Succeeded) {
    byUser_.erase(user);
  } else if (Record* r = byUser_.find(user)) {
    r->checking = false;
    if (outcome == Outcome::NotChecked) takeBack(byUser_, user, *r);
  }
  if (Record* r = byAddress_.find(address)) {
    r->checking = false;
    // Only a refusal stays on the address; a success takes back just its own count, so earlier
    // failures from there remain.
    if (outcome != Outcome::Refused) takeBack(byAddress_, address, *r);
  }
}

size_t SignInThrottle::users() const {
  std::lock_guard lock(mutex_);
  return byUser_.size();
}

size_t SignInThrottle::addresses() const {
  std::lock_guard lock(mutex_);
  return byAddress_.size();
}

SignInThrottle::Attempt::Attempt(SignInThrottle* throttle, std::string user, std::string address,
                                 std::chrono::milliseconds wait)
    : throttle_(throttle), user_(std::move(user)), address_(std::move(address)), wait_(wait) {}

SignInThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : throttle_(std::exchange(other.throttle_, nullptr)),
      user_(std::move(other.user_)),
      address_(std::move(other.address_)),
      wait_(other.wait_) {}

SignInThrottle::Attempt::~Attempt() {
  if (throttle_) throttle_->finish(user_, address_, Outcome::NotChecked);
}

void SignInThrottle::Attempt::refused() {
  // Cleared before reporting, so the destructor does not report the same attempt again as not
  // checked.
  if (throttle_) std::exchange(throttle_, nullptr)->finish(user_, address_, Outcome::Refused);
}

void SignInThrottle::Attempt::succeeded() {
  if (throttle_) std::exchange(throttle_, nullptr)->finish(user_, address_, Outcome::Succeeded);
}

SignInThrottle::Clock::time_point signInClockNow() {
  std::lock_guard lock(clockMutex());
  // The set clock runs with the mutex held, so it must not call signInClockNow() or
  // setSignInClock() itself.
  return clockSlot() ? clockSlot()() : SignInThrottle::Clock::now();
}

void setSignInClock(std::function<SignInThrottle::Clock::time_point()> clock) {
  std::lock_guard lock(clockMutex());
  clockSlot() = std::move(clock);
}

}  // namespace host
