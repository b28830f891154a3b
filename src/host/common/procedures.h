// The procedures the host can run: the module's exports that are built, plus any the host
// registers itself (a test host registers small procedures of its own this way). A registered
// procedure wins over an export of the same name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pavrq/core/exports.h"

namespace host {

struct Procedure {
  std::string exportName;     // "PAVRQ:BRWRQU"
  std::string procedureName;  // "pavrq:BrwRQU", what the access rights know it by ("" = none)
  std::string title;          // the window title the export declares ("" for reports)
  std::function<void()> run;  // runs on the caller's thread and returns when it is done
};

// The procedure of an export name ("PAVRQ:BRWRQU", "BrwRQU", any case); nullopt when there is
// no such export or it is not built yet.
std::optional<Procedure> findProcedure(std::string_view name);

// Adds (or replaces) a procedure under an export name, upper-cased with the "PAVRQ:" prefix
// when it has none. Meant to be called before the host serves anything.
void registerProcedure(Procedure procedure);

// The check of an export name (an export that answers a value, VALIDAASG); nullopt when there
// is none or it is not built yet. A registered check wins over an export of the same name.
std::optional<pavrq::core::Check> findCheck(std::string_view name);
void registerCheck(std::string exportName, pavrq::core::Check check);

}  // namespace host
