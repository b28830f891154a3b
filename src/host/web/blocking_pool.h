// The few threads on which the front does what must block: checking a password, starting or
// ending a worker process. The queue in front of them is bounded: a job beyond it is refused
// at once rather than kept.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

class BlockingPool {
 public:
  BlockingPool(int threads, size_t queueLimit);
  // Runs the jobs already taken, drops the ones waiting, joins the threads.
  ~BlockingPool();
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;

  // False when the queue is full (or the pool is stopping): the job is not kept.
  bool submit(std::function<void()> job);

 private:
  void run();

  const size_t queueLimit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace host
