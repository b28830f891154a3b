#include "brix/scratch.h"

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

double aggregate(const std::string& statement, const std::vector<db::SqlValue>& values) {
  auto& w = scratchWDUM();
  w.clear();
  if (!w.sql(statement, values).ok()) return 0;
  double v = 0;
  if (w.next().ok()) v = w.fieldNumber(0);
  while (w.next().ok()) {
  }
  return v;
}

}  // namespace brix::detail
