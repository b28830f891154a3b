// The conditions the classified summary is limited by, built from the classification fields
// with a priority: "COLUMN >= lower AND COLUMN <= upper" for each, in queue order, joined by
// " AND ". Bounds enter only as SQL literals; a request date's bounds (day numbers) are first
// written in the date picture of the database ("@D12": 20260315).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gxdata/qcl.h"
#include "runtime/queue.h"

namespace pavrq::reports {

// The four fields the classified summary starts from, in their order.
std::vector<gxdata::QCL_Row> summaryFields();

std::string summaryFilter(const rt::Queue<gxdata::QCL_Row>& fields, std::string_view datePicture);

}  // namespace pavrq::reports
