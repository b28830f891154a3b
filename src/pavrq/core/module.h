// The module's entry and exit. Loading the library builds its own objects (an error object over
// its error-status object, the settings file "PAVRQ.INI", a translator, a fuzzy matcher and the
// standard toolbar);
// INIT, on its first call only, takes the host's error and settings objects when given, hands
// the current error object to every table manager and starts the libraries the module uses;
// KILL, on its first call only, ends them in the same order.
#pragma once

#include <string>
#include <vector>

#include "classlib/error_object.h"
#include "classlib/fuzzy_matcher.h"
#include "classlib/settings.h"
#include "classlib/toolbar.h"
#include "classlib/translator.h"

namespace pavrq {

// Either argument may be null: the module then keeps its own object.
void INIT(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject);
void KILL();

namespace core {

// Builds the module objects (done once, the first time the module is used, as loading the
// library does) and, on unload, ends them.
void load();
void unload();

// The current module objects: the host's after INIT, else the module's own.
classlib::ErrorObject& errors();
classlib::Settings& settings();
classlib::Translator& translator();
classlib::FuzzyMatcher& fuzzyMatcher();
// The one standard toolbar of the module, linked to every window by the frame.
classlib::Toolbar& toolbar();

// What INIT and KILL did, for the host and the tests: the libraries started and ended, in
// order, and whether each routine has run.
struct ModuleState {
  bool started = false;
  bool ended = false;
  std::vector<std::string> calls;  // "start TOBLIN", ..., "end BRIXAL"
};
ModuleState moduleState();
// Forgets INIT and KILL (tests run them more than once per process).
void resetForTests();

}  // namespace core
}  // namespace pavrq
