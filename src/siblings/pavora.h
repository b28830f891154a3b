// The sibling module PAVORA: its start and end routines (its lookups live beside them).
#pragma once

#include "siblings/library_start.h"

namespace pavora {

void start(void* errorObject, void* settingsObject);
void end();
siblings::StartRecord startRecord();

}  // namespace pavora
