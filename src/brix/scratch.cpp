/*
 * Keeps one table buffer per thread and record type, built on first use, and runs aggregate
 * statements through one of them. Repeated calls in a thread return the same buffer, so its rows
 * must be read before it is used again. The callers clear it before each statement.
 */
#include "brix/scratch.h"

#include "db/decl.h"

namespace brix::detail {

db::TableOf<gxdata::GCSS_Record>& scratchGCSS() {
  thread_local db::TableOf<gxdata::GCSS_Record> t(gxdata::GCSS_decl());
  return t;
}

db::TableOf<gxdata::VSV_Record>& scratchVSV() {
  thread_local db::TableOf<gxdata::VSV_Record> t(gxdata::VSV_decl());
  return t;
}

db::TableOf<gxdata::WDUM_Record>& scratchWDUM() {
  thread_local db::TableOf<gxdata::WDUM_Record> t(gxdata::WDUM_decl());
  return t;
}

db::TableOf<SumsRecord>& scratchSums() {
  using R = SumsRecord;
  // Never a table of the database: a buffer for statements' rows only.
  static const auto decl = db::Decl<R>("WSUM", "WSUM")
                               .real(&R::SUM1, "SUM1")
                               .real(&R::SUM2, "SUM2")
                               .text(&R::ANO, "ANO")
                               .text(&R::MES, "MES")
                               .build();
  thread_local db::TableOf<R> t(*decl);
  return t;
}

double aggregate(const std::string& statement, const std::vector<db::SqlValue>& values) {
  auto& w = scratchSums();
  w.clear();
  // A failed statement gives 0 too, just like a sum of zero.
  if (!w.sql(statement, values).ok()) return 0;
  double v = 0;
  if (w.next().ok()) v = w.SUM1;
  while (w.next().ok()) {
  }
  return v;
}

}  // namespace brix::detail
