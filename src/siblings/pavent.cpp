/*
 * Counts this library's starts and ends in a file-local record that startRecord() copies out.
 */
#include "siblings/pavent.h"

namespace pavent {
namespace {
siblings::LibraryStart library;
}

void start(void* errorObject, void* settingsObject) {
  library.start(errorObject, settingsObject);
}
void end() {
  library.end();
}
siblings::StartRecord startRecord() {
  return library.record();
}

}  // namespace pavent
