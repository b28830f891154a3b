// The classification fields of the assignment table that can limit a quotation run, and the
// selection a run reads: the order, the filter and the grouping texts, and the one SQL statement
// they come down to.
#pragma once

#include <string>
#include <vector>

#include "gxdata/qcl.h"
#include "runtime/queue.h"

namespace pavrq::quotations {

// The seven rows a classification list over the assignments starts from, in their order.
std::vector<gxdata::QCL_Row> assignmentCriteria();

// The texts a run keeps in GLO:ORDEN, GLO:FILTRADO and GLO:RPMTO, and the statement it reads.
struct Selection {
  std::string order;      // GLO:ORDEN
  std::string filter;     // GLO:FILTRADO
  std::string grouping;   // GLO:RPMTO
  std::string statement;  // SELECT RQUZ.*, RQU.NRO_RQU ...: the pending assignments in order
  std::string count;      // SELECT COUNT(*) ... : how many rows the statement reads
};

// The selection of the pending assignments of `company` and `warehouse`, limited by every row
// of `criteria` with a priority above 0. Bounds enter the statement only as SQL literals.
Selection buildSelection(const rt::Queue<gxdata::QCL_Row>& criteria, std::string_view company,
                         std::string_view warehouse);

}  // namespace pavrq::quotations
