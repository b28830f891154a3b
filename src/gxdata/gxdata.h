// The start and end routines of the shared data library, which the module's INIT and KILL call
// with the error and settings objects they received. For now they only record that they ran:
// the table managers are made per thread on first use and need no start.
#pragma once

namespace gxdata {

void start(void* errorObject, void* settingsObject);
void end();

// What start and end have seen, for tests of the callers.
struct StartRecord {
  int starts = 0;
  int ends = 0;
  void* errorObject = nullptr;  // as given to the last start
  void* settingsObject = nullptr;
};
StartRecord startRecord();

}  // namespace gxdata
