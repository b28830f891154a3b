/*
 * Writes demo rows only where their primary key is free, tallies them in the load's Demo, and
 * names the table in a failure. The other helpers make values that rows carry: record numbers,
 * internal keys, periods and document references. ensureRow works on the table's own buffer, so
 * the caller fills that first, key included.
 */
#include "host/demo/demo_parts.h"

#include <cstdio>

#include "gxdata/tables/wdum.h"
#include "runtime/text.h"

namespace host::demo {

db::Status failedOn(const db::Table& table, const db::Status& st) {
  return db::Status(st.code(), "demo data, table " + table.decl().name() + ": " + st.text());
}

db::Status ensureRow(db::Table& table, Demo& demo) {
  // get() leaves the buffer as it was when nothing is found, so the row to write is still there.
  db::Status st = table.get(*table.decl().primary());
  if (st.ok()) {
    ++demo.counts.present;
    return st;
  }
  // Only NotFound leads to an insert; another failure does not prove the key free.
  if (st.code() != db::Code::NotFound) return failedOn(table, st);
  st = table.insert();
  if (!st.ok()) return failedOn(table, st);
  ++demo.counts.inserted;
  return st;
}

int32_t nextRecordNumber(std::string_view table, std::string_view column) {
  // A buffer of our own, so that no caller's rows are disturbed.
  thread_local db::TableOf<gxdata::WDUM_Record> scratch(gxdata::WDUM_decl());
  scratch.clear();
  const std::string t(table), c(column);
  int32_t highest = 0;
  if (scratch.sql("SELECT MAX(" + t + "." + c + ") FROM " + t).ok() && scratch.next().ok())
    highest = static_cast<int32_t>(scratch.fieldNumber(0));
  // Reads the result to its end, so that the scratch buffer is not left in the middle of a query.
  while (scratch.next().ok()) {
  }
  return highest + 1;
}

std::string internalKey(std::string_view warehouse, rt::Date day, rt::Time time,
                        std::string_view suffix) {
  const rt::YMD d = rt::ymdOf(day);
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", d.year, d.month, d.day);
  std::string key;
  key += rt::clip(kDemoCompany);
  key += rt::clip(kDemoSite);
  key += rt::clip(warehouse);
  key += date;
  key += std::to_string(time);
  key += suffix;
  // For the demo, company, site, warehouse and date take 3 + 3 + 2 + 8 = 16 characters, leaving 24
  // for time and suffix.
  return key.substr(0, 40);
}

Period periodOf(rt::Date day) {
  char year[8], month[4];
  std::snprintf(year, sizeof year, "%04d", rt::yearOf(day));
  std::snprintf(month, sizeof month, "%02d", rt::monthOf(day));
  return {year, month};
}

std::string documentRef(std::string_view warehouse, std::string_view number) {
  return std::string(warehouse) + "/" + std::string(number);
}

}  // namespace host::demo
