// The window the two requisition item queries share ("Consulta de Requisiciones"): the
// requisition list, the item list and the buttons; SlcRQURQUI puts the requisition list on a
// tab that shows the chosen state word and adds the assignment list below the items.
#pragma once

#include "runtime/window/window.h"

namespace pavrq::queries {

inline constexpr const char* kRequisitionItemTitle = "Consulta de Requisiciones";
inline constexpr const char* kRequisitionListUse = "?Browse:1";
inline constexpr const char* kItemListUse = "?List";
inline constexpr const char* kAssignmentListUse = "?List:2";

enum class RequisitionItemLayout {
  WithStateAndAssignments,  // SlcRQURQUI
  RequisitionsAndItems,     // SlcRQURQUZ
};

void buildRequisitionItemWindow(rt::Window& w, RequisitionItemLayout layout);

}  // namespace pavrq::queries
