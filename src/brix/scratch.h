// Private table managers of the query helpers: each has its own buffer and statements, so a
// helper never disturbs the rows its caller is reading through the thread's own buffers.
#pragma once

#include "db/table.h"
#include "gxdata/tables/gcss.h"
#include "gxdata/tables/vsv.h"
#include "gxdata/tables/wdum.h"

namespace brix::detail {

db::TableOf<gxdata::GCSS_Record>& scratchGCSS();
db::TableOf<gxdata::VSV_Record>& scratchVSV();
db::TableOf<gxdata::WDUM_Record>& scratchWDUM();

// The first column of the single row an aggregate statement gives, as a number (0 when the
// statement gives no row or NULL); `values` are bound to its placeholders.
double aggregate(const std::string& statement, const std::vector<db::SqlValue>& values);

}  // namespace brix::detail
