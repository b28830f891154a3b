// The window the two requisition item queries share ("Consulta de Requisiciones"): the
// requisition list, the item list and the buttons; SlcRQURQUI puts the requisition list on a
// tab that shows the chosen state word and adds the assignment list below the items.
#pragma once

#include "pavrq/queries/query_lists.h"

namespace pavrq::queries {

inline constexpr const char* kRequisitionItemTitle = "Consulta de Requisiciones";

enum class RequisitionItemLayout {
  WithStateAndAssignments,  // SlcRQURQUI
  RequisitionsAndItems,     // SlcRQURQUZ
};

core::Rows<core::ControlDecl<QueryVars>> requisitionItemControls(RequisitionItemLayout layout);
core::Rows<core::ListDecl<QueryVars>> requisitionItemLists(RequisitionItemLayout layout);

}  // namespace pavrq::queries
