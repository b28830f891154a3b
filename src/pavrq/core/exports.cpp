#include "pavrq/core/exports.h"

#include <algorithm>
#include <set>

#include "gxdata/request.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/assignment/supplier_assignment.h"
#include "pavrq/core/procedure.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/text.h"

namespace pavrq::core {

namespace {

// VALIDAASG as callers name it: its fourth argument, an optional text, is not used.
uint8_t validaAsgExport(std::string_view requisition, std::string_view item,
                        std::string_view article, std::string_view, uint8_t mode) {
  return VALIDAASG(requisition, item, article, mode);
}

// The module's exports that are not procedures: its start and end, and the checks that callers
// run by name. Every procedure brings its own row from its declaration (core/procedure.h); a
// row here with the same export name would give way to it.
const std::vector<Export>& undeclared() {
  static const std::vector<Export> table = {
      {"PAVRQ:INIT", "", "", nullptr},
      {"PAVRQ:KILL", "", "", nullptr},
      {"PAVRQ:VALIDAASG", "", "", nullptr, checkOf<validaAsgExport>()},
      {"PAVRQ:VALIDATRARQUI", "", "", nullptr, checkOf<VALIDATRARQUI>()},
  };
  return table;
}

std::vector<Export> merged() {
  std::vector<Export> out;
  std::set<std::string> declared;
  std::vector<Export> fromDeclarations;
  for (const Registered& r : declaredProcedures()) {
    const Identity& id = *r.identity;
    declared.insert(id.exportName);
    fromDeclarations.push_back({id.exportName, id.procedureName, id.title, id.run});
  }
  for (const Export& e : undeclared())
    if (!declared.count(e.exportName)) out.push_back(e);
  std::sort(fromDeclarations.begin(), fromDeclarations.end(),
            [](const Export& a, const Export& b) { return a.exportName < b.exportName; });
  out.insert(out.end(), fromDeclarations.begin(), fromDeclarations.end());
  return out;
}

}  // namespace

const std::vector<Export>& exports() {
  static const std::vector<Export> table = merged();
  return table;
}

std::string exportKey(std::string_view name) {
  std::string key = rt::upper(name);
  if (key.find(':') == std::string::npos) key = "PAVRQ:" + key;
  return key;
}

const Export* findExport(std::string_view name) {
  const std::string wanted = exportKey(name);
  for (const Export& e : exports())
    if (e.exportName == wanted) return &e;
  return nullptr;
}

void (*procedureOf(std::string_view name))() {
  const Export* e = findExport(name);
  return e ? e->procedure : nullptr;
}

bool runExport(std::string_view name, uint8_t request) {
  void (*procedure)() = procedureOf(name);
  if (!procedure) return false;
  gxdata::GLOBALREQUEST = request;
  procedure();
  return true;
}

}  // namespace pavrq::core
