/*
 * Counts the start and end calls and keeps the last start's pointers, all under one mutex.
 */
#include "gxdata/gxdata.h"

#include <mutex>

namespace gxdata {
namespace {
std::mutex recordMutex;
StartRecord record;
}  // namespace

void start(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject) {
  std::lock_guard lock(recordMutex);
  ++record.starts;
  record.errorObject = errorObject;
  record.settingsObject = settingsObject;
}

void end() {
  std::lock_guard lock(recordMutex);
  ++record.ends;
}

StartRecord startRecord() {
  std::lock_guard lock(recordMutex);
  // The copy is made before the lock is released, so its counts and pointers belong together.
  return record;
}

}  // namespace gxdata
