#include "db/detail/sqlite_rows.h"

#include <sqlite3.h>

#include <cmath>

#include "db/detail/session.h"
#include "db/table.h"

namespace db::detail {

bool SqliteRows::start(void* handle, const std::string& statement, Status& err) {
  finish();
  handle_ = handle;
  sqlite3_stmt* st = nullptr;
  auto* h = static_cast<sqlite3*>(handle);
  if (sqlite3_prepare_v2(h, statement.c_str(), static_cast<int>(statement.size()), &st, nullptr) !=
      SQLITE_OK) {
    err = fromDriver(std::runtime_error(std::string(sqlite3_errmsg(h)) + " while executing \"" +
                                        statement + "\""));
    if (st) sqlite3_finalize(st);
    return false;
  }
  stmt_ = st;
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    hasRow_ = true;
  } else if (rc == SQLITE_DONE) {
    finish();
  } else {
    err = fromDriver(std::runtime_error(std::string(sqlite3_errmsg(h)) + " while executing \"" +
                                        statement + "\""));
    finish();
    return false;
  }
  return true;
}

Status SqliteRows::readInto(Table& t) {
  if (!hasRow_) return Status(Code::EndOfData, "no more rows");
  auto* st = static_cast<sqlite3_stmt*>(stmt_);
  const auto& cols = t.decl().columns();
  const int n = std::min(sqlite3_column_count(st), static_cast<int>(cols.size()));
  for (int i = 0; i < n; ++i) {
    const Type ft = cols[i].type;
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_NULL:
        if (ft == Type::Text)
          t.textField(i)->clear();
        else
          t.setFieldNumber(i, 0);
        break;
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(st, i);
        if (ft == Type::Date)
          *static_cast<rt::Date*>(t.fieldAddress(i)) =
              rt::dateFromYyyymmdd(static_cast<int32_t>(v));
        else
          t.setFieldNumber(i, static_cast<double>(v));
        break;
      }
      case SQLITE_FLOAT:
        if (ft == Type::Date)
          *static_cast<rt::Date*>(t.fieldAddress(i)) =
              rt::dateFromYyyymmdd(static_cast<int32_t>(sqlite3_column_double(st, i)));
        else
          t.setFieldNumber(i, sqlite3_column_double(st, i));
        break;
      default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const std::string_view v(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
        if (ft == Type::Text)
          t.textField(i)->assign(v, cols[i].width);
        else if (ft == Type::Date)
          *static_cast<rt::Date*>(t.fieldAddress(i)) =
              rt::dateFromYyyymmdd(std::atoi(std::string(v).c_str()));
        else
          t.setFieldText(i, v);
      }
    }
  }
  countRowsRead(1);
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    Status result;
    if (rc != SQLITE_DONE)
      result = fromDriver(std::runtime_error(sqlite3_errmsg(static_cast<sqlite3*>(handle_))));
    finish();  // the statement ends here, so it pins no snapshot
    return result;
  }
  return Status::OK();
}

void SqliteRows::finish() {
  if (stmt_) sqlite3_finalize(static_cast<sqlite3_stmt*>(stmt_));
  stmt_ = nullptr;
  hasRow_ = false;
}

}  // namespace db::detail
