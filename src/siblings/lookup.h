// The selection list every lookup of the sibling modules is: one table in a list, limited to
// the rows the caller may choose from, in two orders (by code, by description) with an entry
// locator on the order's field, paged like every list.
//
// A lookup is a plain call under the request protocol: it takes the request from GLOBALREQUEST
// and clears it. Under the select request "&Seleccionar", Enter on the list or Select leaves
// the highlighted row in the table's buffer and answers completed in GLOBALRESPONSE; "Salir"
// or closing the window answers cancelled and puts the buffer back as the caller left it.
// Under any other request the list only browses: "&Seleccionar" is hidden and the answer is
// cancelled. A lookup opens positioned at the code the caller left in the buffer (the typed
// code of a form), or at the first row when that code is blank. docs/lookups.md lists them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/window/control.h"

namespace siblings {

// The second order of a lookup, on its description: a key whose last component is the
// description where the table has one, else an order expression over the main table.
struct DescriptionOrder {
  std::string tab = "Por Descripción";
  const db::Key* key = nullptr;  // with `field`, the component the locator types into
  std::string field{};           // "ART:DESCRIPCION"
  std::string expression{};      // without a key: "+VIA:DESCRIPCION"
};

struct LookupDesign {
  std::string title{};
  db::Table* table = nullptr;
  // The order by code. Its leading components hold `range`; `codeField` is the component the
  // locator types into and the code the lookup opens at.
  const db::Key* codeKey = nullptr;
  std::string codeField{};  // "GSA:UPG"
  std::vector<rt::Column> columns{};
  std::vector<std::string> range{};  // values of codeKey's first components (company, warehouse)
  // A filter over the table's fields and the names in `values`, which stand for fixed texts
  // (outside input reaches the filter only this way, never as part of its text).
  std::string filter{};
  std::vector<std::pair<std::string, std::string>> values{};  // {"LOC:CATEGORIA", "COMPRADOR"}
  DescriptionOrder byDescription{};
};

// Use labels of a lookup's window.
namespace lookup_use {
inline constexpr std::string_view kSheet = "?CurrentTab";
inline constexpr std::string_view kByCode = "?Tab:1";
inline constexpr std::string_view kByDescription = "?Tab:2";
inline constexpr std::string_view kLocator = "?LOC:LOCALIZADOR";
inline constexpr std::string_view kList = "?Browse:1";
inline constexpr std::string_view kSelect = "?Select";
inline constexpr std::string_view kClose = "?Close";
}  // namespace lookup_use

// Rows of a lookup's page.
inline constexpr int kLookupPageSize = 20;

// Runs the lookup under the request in GLOBALREQUEST and answers in GLOBALRESPONSE.
//
// Both orders compare folded texts (rt::fold: no case, no accents, "ñ" after "n"): the code
// order by FOLD of the code field, the description order by FOLD of each of its terms. The
// locator positions the same way, and the tables' folded-text indexes serve both orders.
void runLookup(const LookupDesign& design);

// The statement with which the last lookup of this thread read its last page (cost checks).
std::string lastLookupStatement();

}  // namespace siblings
