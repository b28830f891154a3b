// The sibling module TOBRAN: its start and end routines (its lookups live beside them).
#pragma once

#include "classlib/library_objects.h"

#include "siblings/library_start.h"

namespace tobran {

void start(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject);
void end();
siblings::StartRecord startRecord();

// Lookups: selection lists run with the select request (GLOBALREQUEST); on completion the
// chosen row is in its table's buffer and GLOBALRESPONSE is completed, else cancelled.
void BRWDTS();  // general values of the dimension in GLO:INDICE (DTS)
void BRWDTX();  // values of the dimension in GLO:INDICE for the company (DTX)
void BRWGRA();  // article groups (GRA)

}  // namespace tobran
