// What the assignment windows share: whether an item already has an assignment row, and the
// supplier assignment run on the requisition (and item) in the RQU (and RQUI) buffer.
#pragma once

#include <string_view>

namespace pavrq {

// True when requisition `requisition` has an assignment row for `item` and `article`, to any
// supplier and whatever its quotation. Reads one row at most.
bool hasAssignmentRow(std::string_view requisition, std::string_view item,
                      std::string_view article);

// Runs the supplier assignment (PAVRQ:PARASGRQU) without a request; nothing when the module does
// not offer it.
void runSupplierAssignment();

}  // namespace pavrq
