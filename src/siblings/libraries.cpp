// The start and end routines of the five sibling libraries. Each library keeps what it was
// given in a LibraryStart of its own; the routines are the same for all five.
#include "siblings/nudaro.h"
#include "siblings/pavent.h"
#include "siblings/pavora.h"
#include "siblings/toblin.h"
#include "siblings/tobran.h"

// start(), end() and startRecord() of library `ns` over its own LibraryStart.
#define SIBLING_LIBRARY_ROUTINES(ns)                                                   \
  namespace ns {                                                                       \
  namespace {                                                                          \
  siblings::LibraryStart library;                                                      \
  }                                                                                    \
  void start(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject) { \
    library.start(errorObject, settingsObject);                                        \
  }                                                                                    \
  void end() {                                                                         \
    library.end();                                                                     \
  }                                                                                    \
  siblings::StartRecord startRecord() {                                                \
    return library.record();                                                           \
  }                                                                                    \
  }

SIBLING_LIBRARY_ROUTINES(nudaro)
SIBLING_LIBRARY_ROUTINES(pavent)
SIBLING_LIBRARY_ROUTINES(pavora)
SIBLING_LIBRARY_ROUTINES(toblin)
SIBLING_LIBRARY_ROUTINES(tobran)

#undef SIBLING_LIBRARY_ROUTINES
