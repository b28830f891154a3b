// The assignment working list, the review of assignments with its confirmation, the entry
// window, and the check of how far a requisition's items are in their processing. Each window
// procedure runs under the request in GLOBALREQUEST and leaves its answer in GLOBALRESPONSE.
#pragma once

#include <cstdint>
#include <string_view>

namespace pavrq {

// Walks the items of requisition `requisition` in item order, testing each item's processing
// state against `value` with `op` (">", "=", ">="; any other operator fails every item) until
// the first item that fails. With mode "C": the number of items that passed before that.
// Otherwise: 1 when an item failed, 0 when every item passed (also when there are none).
uint8_t VALIDATRARQUI(std::string_view requisition, std::string_view value, std::string_view op,
                      std::string_view mode);

void AsignaRQU();     // requisitions with unassigned items, and those items
void RevAssgRQU();    // the assignments not yet quoted, to delete a wrong one
void winConfirma();   // "Aceptar" completes, anything else cancels
void WinAsignaRQU();  // the entry window: the form of assignment, the list or the review

}  // namespace pavrq
