// A thread of the test's own with a connection of its own to the test's database: what another
// user's session (another worker, psql) does, run step by step between the test's own steps.
#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class OtherSession {
 public:
  OtherSession();
  ~OtherSession();  // drops the thread's connection
  OtherSession(const OtherSession&) = delete;
  OtherSession& operator=(const OtherSession&) = delete;

  // Runs `work` on the session's thread and waits for it to end.
  void run(std::function<void()> work);
  // Runs a statement there through db::exec, and fails the test when it fails.
  void exec(const std::string& statement);

 private:
  void loop();
  std::mutex mutex_;
  std::condition_variable ready_;
  std::function<void()> work_;
  std::promise<void>* done_ = nullptr;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace testsupport
