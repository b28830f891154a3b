// The sibling module NUDARO: its start and end routines (its lookups live beside them).
#pragma once

#include "siblings/library_start.h"

namespace nudaro {

void start(void* errorObject, void* settingsObject);
void end();
siblings::StartRecord startRecord();

// Lookups: selection lists run with the select request (GLOBALREQUEST); on completion the
// chosen row is in its table's buffer and GLOBALRESPONSE is completed, else cancelled.
void SLCMAQ();  // machines of the company (MAQ)

}  // namespace nudaro
