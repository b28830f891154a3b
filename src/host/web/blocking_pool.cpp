/*
 * Worker threads sleep on a condition variable until submit queues a job or the destructor sets
 * the stopping flag; one mutex guards both the queue and the flag.
 */
#include "host/web/blocking_pool.h"

namespace host {

BlockingPool::BlockingPool(int threads, size_t queueLimit) : queueLimit_(queueLimit) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

BlockingPool::~BlockingPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool BlockingPool::submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || jobs_.size() >= queueLimit_) return false;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void BlockingPool::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs with the mutex released, so other threads can queue and take jobs meanwhile. A job must
    // not throw: an exception leaving the thread ends the process.
    job();
  }
}

}  // namespace host
