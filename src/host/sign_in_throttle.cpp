/*
 * Counts failures in two maps, one by user name and one by client address, both guarded by one
 * mutex. Nothing here sleeps: the caller asks wait before an attempt, holds the attempt back
 * itself, and then reports the outcome through failed or succeeded. The longer of the two delays
 * counts.
 */
#include "host/sign_in_throttle.h"

#include <algorithm>

namespace host {

namespace {

constexpr std::chrono::minutes kForgetAfter{15};
constexpr size_t kManyRecords = 10000;

// Call with the mutex held. Rounding up keeps a remainder of 0.3 ms from reading as zero, which
// would mean that the attempt may go on.
std::chrono::milliseconds left(const std::map<std::string, SignInThrottle::Record>& records,
                               const std::string& key, SignInThrottle::Clock::time_point now) {
  const auto it = records.find(key);
  if (it == records.end() || it->second.lockedUntil <= now) return std::chrono::milliseconds(0);
  return std::chrono::ceil<std::chrono::milliseconds>(it->second.lockedUntil - now);
}

}  // namespace

std::chrono::milliseconds SignInThrottle::delayAfter(int failures) {
  if (failures <= 0) return std::chrono::milliseconds(0);
  // The sixth failure gives 250 << 5 = 8000 ms; the seventh would give 16000 and is cut to 8000.
  // Limiting the shift keeps a large count from overflowing.
  const int doublings = std::min(failures - 1, 6);
  return std::min(std::chrono::milliseconds(250 << doublings), std::chrono::milliseconds(8000));
}

std::chrono::milliseconds SignInThrottle::wait(const std::string& user, const std::string& address,
                                               Clock::time_point now) {
  std::lock_guard lock(mutex_);
  return std::max(left(byUser_, user, now), left(byAddress_, address, now));
}

void SignInThrottle::note(std::map<std::string, Record>& records, const std::string& key,
                          Clock::time_point now) {
  Record& r = records[key];
  // After a long enough pause the count restarts, so this failure becomes the first again.
  if (r.failures > 0 && now - r.last > kForgetAfter) r.failures = 0;
  ++r.failures;
  r.last = now;
  r.lockedUntil = now + delayAfter(r.failures);
}

void SignInThrottle::forgetOld(std::map<std::string, Record>& records, Clock::time_point now) {
  // Guessing with ever new user names must not grow the table without end.
  if (records.size() < kManyRecords) return;
  std::erase_if(records, [now](const auto& kv) {
    return kv.second.lockedUntil <= now && now - kv.second.last > std::chrono::seconds(10);
  });
}

void SignInThrottle::failed(const std::string& user, const std::string& address,
                            Clock::time_point now) {
  std::lock_guard lock(mutex_);
  forgetOld(byUser_, now);
  forgetOld(byAddress_, now);
  note(byUser_, user, now);
  note(byAddress_, address, now);
}

// The address keeps its record; only the user's is dropped.
void SignInThrottle::succeeded(const std::string& user) {
  std::lock_guard lock(mutex_);
  byUser_.erase(user);
}

}  // namespace host
