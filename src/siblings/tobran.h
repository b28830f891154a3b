// The sibling module TOBRAN: its start and end routines (its lookups live beside them).
#pragma once

#include "siblings/library_start.h"

namespace tobran {

void start(void* errorObject, void* settingsObject);
void end();
siblings::StartRecord startRecord();

}  // namespace tobran
