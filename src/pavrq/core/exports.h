// The module's exported procedures: the name a host calls ("PAVRQ:FRMRQU"), the procedure name
// that identifies it to the access rights ("pavrq:FrmRQU", spelled as each procedure spells it),
// its window title and the procedure itself (empty while it is not built yet).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pavrq::core {

struct Export {
  std::string exportName;     // "PAVRQ:FRMRQU"
  std::string procedureName;  // "pavrq:FrmRQU"; empty for INIT, KILL and the two checks
  std::string title;          // "Registro de Requisición"
  void (*procedure)() = nullptr;
};

// Every export, in the module's order.
const std::vector<Export>& exports();
// The export of a name ("PAVRQ:FRMRQU", "FrmRQU", any case); nullptr when there is none.
const Export* findExport(std::string_view name);

}  // namespace pavrq::core
