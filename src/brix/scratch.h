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

// The buffer of the sums the figures read: the database's numbers land in number fields as they
// are (in WDUM's texts SQLite would write each as text and the figure read it back), then the
// two texts of a period.
struct SumsRecord {
  double SUM1 = 0;
  double SUM2 = 0;
  rt::Text<4> ANO;
  rt::Text<2> MES;
};
db::TableOf<SumsRecord>& scratchSums();

// The first column of the single row an aggregate statement gives, as a number (0 when the
// statement gives no row or NULL); `values` are bound to its placeholders. Read through
// scratchSums().
double aggregate(const std::string& statement, const std::vector<db::SqlValue>& values);

}  // namespace brix::detail
