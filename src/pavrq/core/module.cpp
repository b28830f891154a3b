/*
 * Holds the one set of objects the module shares, and starts and ends the libraries it uses. The
 * object accessors build that set on first use under the mutex, so load() need not come first.
 * INIT can redirect the two current pointers to the host's error and settings objects, while the
 * translator, matcher and toolbar come from `own` throughout. The libraries' own routines run with
 * the mutex released.
 */
#include "pavrq/core/module.h"

#include <memory>
#include <mutex>

#include "brix/brix.h"
#include "gxdata/gxdata.h"
#include "gxdata/tables.h"
#include "keoserv/output_folder.h"
#include "siblings/nudaro.h"
#include "siblings/pavent.h"
#include "siblings/pavora.h"
#include "siblings/toblin.h"
#include "siblings/tobran.h"

namespace pavrq {
namespace core {
namespace {

struct ModuleObjects {
  // Must stay above `errors`, which is built over it: members are constructed in the order they
  // are declared.
  classlib::ErrorStatus errorStatus;
  classlib::ErrorObject errors{errorStatus};
  classlib::Settings settings{"PAVRQ.INI"};
  classlib::Translator translator;
  classlib::FuzzyMatcher fuzzy;
  classlib::Toolbar toolbar;
};

std::mutex mutex;
std::unique_ptr<ModuleObjects> own;
// These two point into `own` or at the host's objects and own neither, so unload() only clears
// them.
classlib::ErrorObject* currentErrors = nullptr;
classlib::Settings* currentSettings = nullptr;
ModuleState state;

// The libraries the module uses, started and ended in this order.
struct Library {
  const char* name;
  classlib::LibraryStartRoutine start;
  void (*end)();
};
const Library kLibraries[] = {
    {"TOBLIN", toblin::start, toblin::end}, {"GXDATA", gxdata::start, gxdata::end},
    {"PAVENT", pavent::start, pavent::end}, {"NUDARO", nudaro::start, nudaro::end},
    {"BRIX", brix::start, brix::end},       {"TOBRAN", tobran::start, tobran::end},
    {"PAVORA", pavora::start, pavora::end}, {"BRIXAL", brixal::start, brixal::end},
};

void loadLocked() {
  if (own) return;
  own = std::make_unique<ModuleObjects>();
  currentSettings = &own->settings;
  if (!currentErrors) currentErrors = &own->errors;
  own->translator.init();
  own->fuzzy.init();
  own->fuzzy.setOption(1, true);
  own->fuzzy.setOption(2, false);
}

}  // namespace

void load() {
  std::lock_guard lock(mutex);
  loadLocked();
}

void unload() {
  std::lock_guard lock(mutex);
  // The sink is cleared before `own` goes, or tables would report through a destroyed object. A
  // sink that someone else has set since is left in place.
  if (db::Table::defaultErrorSink() == currentErrors) db::Table::setDefaultErrorSink(nullptr);
  currentErrors = nullptr;
  currentSettings = nullptr;
  keoserv::useSettings(nullptr);
  own.reset();
}

classlib::ErrorObject& errors() {
  std::lock_guard lock(mutex);
  loadLocked();
  return *currentErrors;
}

classlib::Settings& settings() {
  std::lock_guard lock(mutex);
  loadLocked();
  return *currentSettings;
}

classlib::Translator& translator() {
  std::lock_guard lock(mutex);
  loadLocked();
  return own->translator;
}

classlib::FuzzyMatcher& fuzzyMatcher() {
  std::lock_guard lock(mutex);
  loadLocked();
  return own->fuzzy;
}

classlib::Toolbar& toolbar() {
  std::lock_guard lock(mutex);
  loadLocked();
  return own->toolbar;
}

ModuleState moduleState() {
  std::lock_guard lock(mutex);
  return state;
}

void resetForTests() {
  std::lock_guard lock(mutex);
  state = ModuleState{};
  if (own) currentErrors = &own->errors, currentSettings = &own->settings;
}

}  // namespace core

void INIT(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject) {
  using namespace core;
  {
    std::lock_guard lock(mutex);
    loadLocked();
    // A repeated call returns here before its arguments are looked at, so the first call's choice
    // of objects stands.
    if (state.started) return;
    state.started = true;
    if (errorObject) currentErrors = errorObject;
    if (settingsObject) currentSettings = settingsObject;
    // Comes after the pointers are chosen, so that keoserv reads the host's settings when they
    // were given.
    keoserv::useSettings(currentSettings);
    // Every table manager reports through the current error object: this thread's now, and
    // those of other threads, which are made when their thread first uses them.
    db::Table::setDefaultErrorSink(currentErrors);
    for (db::Table* t : gxdata::tablesOfThisThread())
      classlib::ErrorObject::attach(*t, currentErrors);
  }
  // The libraries get the two arguments exactly as received.
  for (const Library& l : kLibraries) {
    // Called without the lock: the mutex is not recursive, and a routine that came back through
    // errors() or settings() would deadlock. A null argument is passed on as null, even though the
    // module then uses its own object.
    l.start(errorObject, settingsObject);
    std::lock_guard lock(mutex);
    state.calls.push_back(std::string("start ") + l.name);
  }
}

void KILL() {
  using namespace core;
  {
    std::lock_guard lock(mutex);
    if (state.ended) return;
    // Set before the loop, so a second call ends nothing twice. The module's objects outlive KILL
    // and go only in unload().
    state.ended = true;
  }
  for (const Library& l : kLibraries) {
    l.end();
    std::lock_guard lock(mutex);
    state.calls.push_back(std::string("end ") + l.name);
  }
}

}  // namespace pavrq
