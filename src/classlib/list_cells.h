// The cells of a list row: one text per column, the column's field formatted by its picture.
//
// A list formats every row of every page it reads, so each column's field is looked up once
// and its picture read once: a field of the view's main table is then read straight from the
// buffer, anything else (a related table's field, a name the procedure binds) is asked of the
// resolver by its name in capitals. Columns that change (the header sort rewrites them) are
// looked up again.
#pragma once

#include <string>
#include <vector>

#include "db/table.h"
#include "runtime/expr/resolver.h"
#include "runtime/picture.h"
#include "runtime/window/control.h"

namespace classlib {

class ListCells {
 public:
  // The row's cells into `out`, one a column. `main` is the table whose fields `names` answers
  // first (the view's row names), or nullptr when `names` may answer anything otherwise (a
  // procedure's own resolver).
  void row(const std::vector<rt::Column>& columns, const db::Table* main, rt::expr::Resolver& names,
           std::vector<std::string>& out);

 private:
  struct Source {
    std::string field, picture;  // as the column had them when looked up
    std::string name;            // the field in capitals, for the resolver
    rt::Picture parsed;
    int column = -1;  // of the main table; -1: asked of the resolver
  };
  void lookUp(const std::vector<rt::Column>& columns, const db::Table* main);
  static std::string cell(const Source& s, const db::Table* main, rt::expr::Resolver& names);

  std::vector<Source> sources_;
  const db::Table* main_ = nullptr;
};

}  // namespace classlib
