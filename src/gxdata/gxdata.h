// The start and end routines of the shared data library, which the module's INIT and KILL call
// with the error and settings objects they received. For now they only record that they ran:
// the table managers are made per thread on first use and need no start.
#pragma once

#include "classlib/library_objects.h"

namespace gxdata {

void start(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject);
void end();

// What start and end have seen, for tests of the callers.
struct StartRecord {
  int starts = 0;
  int ends = 0;
  classlib::ErrorObject* errorObject = nullptr;  // as given to the last start
  classlib::Settings* settingsObject = nullptr;
};
StartRecord startRecord();

}  // namespace gxdata
