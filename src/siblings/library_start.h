// What a library's start and end routines were given: every library of the application is
// started by a module with the module's error and settings objects and ended once at the end.
#pragma once

#include <atomic>

#include "classlib/library_objects.h"

namespace siblings {

struct StartRecord {
  int starts = 0;
  int ends = 0;
  classlib::ErrorObject* errorObject = nullptr;  // as given to the last start
  classlib::Settings* settingsObject = nullptr;
};

class LibraryStart {
 public:
  void start(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject) {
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
  std::atomic<classlib::ErrorObject*> error_{nullptr};
  std::atomic<classlib::Settings*> settings_{nullptr};
};

}  // namespace siblings
