/*
 * Hands work to one long-lived thread through a single slot guarded by a mutex. run fills the slot
 * and blocks on a promise until loop has finished the work, so the caller's steps and the thread's
 * never overlap.
 */
#include "support/other_session.h"

#include <gtest/gtest.h>

#include <utility>

#include "db/database.h"

namespace testsupport {

// worker_ is declared last, so the mutex and the slot exist before loop uses them.
OtherSession::OtherSession() : worker_([this] { loop(); }) {}

OtherSession::~OtherSession() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Empty work only wakes the loop, which then sees stop_ and disconnects on its own thread.
  run(nullptr);
  worker_.join();
}

void OtherSession::run(std::function<void()> work) {
  std::promise<void> done;
  {
    std::lock_guard lock(mutex_);
    work_ = std::move(work);
    done_ = &done;
  }
  ready_.notify_one();
  done.get_future().wait();
}

void OtherSession::exec(const std::string& statement) {
  run([&] { ASSERT_TRUE(db::exec(statement).ok()) << statement; });
}

void OtherSession::loop() {
  for (;;) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return done_ != nullptr; });
    std::function<void()> work = std::move(work_);
    // Clearing done_ makes the loop wait for the next run instead of taking this one twice.
    std::promise<void>* done = std::exchange(done_, nullptr);
    const bool stop = stop_;
    lock.unlock();
    if (work) work();
    if (stop) db::disconnectThisThread();
    done->set_value();
    if (stop) return;
  }
}

}  // namespace testsupport
