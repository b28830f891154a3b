// The sibling module NUDARO: its start and end routines (its lookups live beside them).
#pragma once

#include "classlib/library_objects.h"

#include "siblings/library_start.h"

namespace nudaro {

void start(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject);
void end();
siblings::StartRecord startRecord();

// Lookups: selection lists run with the select request (GLOBALREQUEST); on completion the
// chosen row is in its table's buffer and GLOBALRESPONSE is completed, else cancelled.
void SLCMAQ();  // machines of the company (MAQ)

}  // namespace nudaro
