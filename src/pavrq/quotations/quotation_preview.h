// The preview of a quotation run: a window listing the quotations the run would make (buyer,
// supplier, route, supply group, requisition type, number of items, the requisitions they come
// from), closed with "Cerrar". Nothing is written.
#pragma once

#include <vector>

#include "pavrq/quotations/assignment_groups.h"

namespace pavrq::quotations {

void showPreview(const std::vector<PlannedQuotation>& plans);

}  // namespace pavrq::quotations
