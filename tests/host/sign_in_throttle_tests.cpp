// The sign-in slowing on a clock of the test's own: the schedule, the attempt counted before its
// check, concurrent attempts, what a success or an unchecked attempt takes back, and the bounds
// on what it holds.
#include "host/web/sign_in_throttle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using host::SignInThrottle;
using Clock = SignInThrottle::Clock;

long waitOf(SignInThrottle& t, std::string_view user, std::string_view address,
            Clock::time_point now) {
  return static_cast<long>(t.attempt(user, address, now).wait().count());
}

TEST(SignInThrottle, DelaysGrowPerUserAndPerAddressAndEndAtEightSeconds) {
  const std::pair<int, int> delays[] = {{0, 0},    {1, 250},  {2, 500},  {3, 1000},
                                        {5, 4000}, {6, 8000}, {7, 8000}, {40, 8000}};
  for (const auto& [failures, ms] : delays)
    EXPECT_EQ(SignInThrottle::delayAfter(failures).count(), ms) << failures;

  SignInThrottle t;
  const Clock::time_point t0{};
  t.attempt("ana", "10.0.0.1", t0).refused();
  EXPECT_EQ(waitOf(t, "ana", "10.0.0.2", t0 + 100ms), 150);   // the user, elsewhere
  EXPECT_EQ(waitOf(t, "luis", "10.0.0.1", t0 + 100ms), 150);  // the address, another user
  EXPECT_EQ(waitOf(t, "ana", "10.0.0.1", t0 + 250ms), 0);     // counted, not checked: back
  t.attempt("ana", "10.0.0.2", t0 + 300ms).refused();         // the user's second: 500 ms
  EXPECT_EQ(waitOf(t, "ana", "10.0.0.3", t0 + 400ms), 400);
  t.attempt("ana", "10.0.0.3", t0 + 800ms).succeeded();
  EXPECT_EQ(waitOf(t, "ana", "10.0.0.4", t0 + 800ms), 0);
  // A quarter of an hour later the count starts again.
  t.attempt("luis", "10.0.0.9", t0).refused();
  t.attempt("luis", "10.0.0.9", t0 + 1s).refused();
  t.attempt("luis", "10.0.0.8", t0 + 20min).refused();
  EXPECT_EQ(waitOf(t, "luis", "10.0.0.7", t0 + 20min), 250);
}

TEST(SignInThrottle, AnAttemptCountsBeforeItsCheckAndWhatASuccessTakesBack) {
  SignInThrottle t;
  const Clock::time_point t0{};
  {
    SignInThrottle::Attempt first = t.attempt("ana", "10.0.0.1", t0);
    ASSERT_TRUE(first.admitted());
    // While it is checked, neither the name nor the address gets another check, even after
    // its wait has passed.
    EXPECT_GT(waitOf(t, "ana", "10.0.0.2", t0 + 1h), 0);
    EXPECT_GT(waitOf(t, "luis", "10.0.0.1", t0 + 1h), 0);
    first.succeeded();
  }
  // The success forgets the user and takes the attempt back from the address.
  EXPECT_EQ(waitOf(t, "luis", "10.0.0.1", t0), 0);
  EXPECT_EQ(waitOf(t, "ana", "10.0.0.5", t0), 0);
  // An attempt never answered (the users could not be read) is taken back from both.
  { SignInThrottle::Attempt unchecked = t.attempt("eva", "10.0.0.6", t0); }
  EXPECT_EQ(waitOf(t, "eva", "10.0.0.7", t0), 0);
  EXPECT_EQ(waitOf(t, "rosa", "10.0.0.6", t0), 0);
}

TEST(SignInThrottle, ConcurrentAttemptsGetOneCheck) {
  SignInThrottle t;
  const Clock::time_point t0{};
  std::atomic<int> admitted = 0;
  std::vector<std::thread> guesses;
  for (int i = 0; i < 100; ++i)
    guesses.emplace_back([&] {
      SignInThrottle::Attempt a = t.attempt("ana", "10.0.0.1", t0);
      if (a.admitted()) {
        ++admitted;
        a.refused();
      }
    });
  for (std::thread& g : guesses) g.join();
  EXPECT_EQ(admitted, 1);
}

// Ever new names, each a megabyte long, from ever new addresses: the tables stay at their
// bound and a name is held only up to its cut, so a name that differs past the cut is the same.
TEST(SignInThrottle, HoldsABoundedTableOfCutNames) {
  SignInThrottle t(1000);
  const Clock::time_point t0{};
  std::string name(1 << 20, 'x');
  for (int i = 0; i < 10000; ++i) {
    const std::string n = std::to_string(i);
    name.replace(0, n.size(), n);
    name[n.size()] = '-';
    t.attempt(name, "10.1." + n, t0).refused();
  }
  EXPECT_EQ(t.users(), 1000u);
  EXPECT_EQ(t.addresses(), 1000u);
  // The most recent are kept.
  EXPECT_GT(waitOf(t, name, "10.2.0.1", t0), 0);
  std::string longer = name.substr(0, SignInThrottle::kMaxNameLength) + "something else";
  EXPECT_GT(waitOf(t, longer, "10.2.0.2", t0), 0);
}

}  // namespace
