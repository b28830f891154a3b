// The sibling module TOBLIN: its start and end routines (its lookups live beside them).
#pragma once

#include "classlib/library_objects.h"

#include "siblings/library_start.h"

namespace toblin {

void start(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject);
void end();
siblings::StartRecord startRecord();

// Lookups: selection lists run with the select request (GLOBALREQUEST); on completion the
// chosen row is in its table's buffer and GLOBALRESPONSE is completed, else cancelled.
void BRWGSA();      // supply groups of the company and warehouse (GSA)
void BRWUNC();      // commercial units of the base unit in GLO:UND (UNC)
void SLCFUNCATG();  // employees (FUN); "COMPRADOR" or "Comprador" in GLO:STRING offers only the
                    // buyers, blank any employee
void SLCPROCATG();  // suppliers (PRO)
void SLCART();      // articles of the company and warehouse (ART)

}  // namespace toblin
