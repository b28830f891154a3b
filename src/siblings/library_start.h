// What a library's start and end routines were given: every library of the application is
// started by a module with the module's error and settings objects and ended once at the end.
#pragma once

#include <atomic>

namespace siblings {

struct StartRecord {
  int starts = 0;
  int ends = 0;
  void* errorObject = nullptr;  // as given to the last start
  void* settingsObject = nullptr;
};

class LibraryStart {
 public:
  void start(void* errorObject, void* settingsObject) {
    ++starts_;
    error_ = errorObject;
    settings_ = settingsObject;
  }
  void end() { ++ends_; }
  StartRecord record() const {
    return {starts_.load(), ends_.load(), error_.load(), settings_.load()};
  }

 private:
  std::atomic<int> starts_{0}, ends_{0};
  std::atomic<void*> error_{nullptr}, settings_{nullptr};
};

}  // namespace siblings
