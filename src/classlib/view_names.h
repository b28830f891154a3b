// The names a browse view's filters, orders and columns use: the field labels of the view's
// tables ("RQU:ESTADO"), then whatever the procedure's own resolver knows ("glo:ciausr",
// "loc:exist").
//
// The same labels mean different things when a statement is built and when a row is tested:
// in SQL only the main table's columns are columns, and anything that changes from row to row
// without being a column (a related table's fields, the values the fill hook computes) must
// not become a literal of its current value, so there those names are unknown and the parts
// of a filter that use them are left to the per-row test.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "db/table.h"
#include "runtime/expr/resolver.h"

namespace classlib {

class ViewNames : public rt::expr::Resolver {
 public:
  enum class Mode {
    Row,     // values of the current row; nothing is a column
    Filter,  // main-table columns; dates are left to the per-row test (SQL holds YYYYMMDD)
    Order,   // main-table columns, dates included (YYYYMMDD sorts as the date does)
  };

  ViewNames(db::Table& main, const std::vector<db::Table*>& related,
            const std::set<std::string, std::less<>>& rowValues, Mode mode)
      : main_(main), related_(related), rowValues_(rowValues), mode_(mode) {}

  void setParent(rt::expr::Resolver* parent) { parent_ = parent; }

  std::optional<rt::expr::Value> value(std::string_view name) override;
  std::optional<std::string> sqlColumn(std::string_view name) override;

  // The column of the main table a label names; -1 when it names none.
  int mainColumn(std::string_view name) const;

 private:
  std::optional<rt::expr::Value> fieldValue(const db::Table& t, int column) const;

  db::Table& main_;
  const std::vector<db::Table*>& related_;
  const std::set<std::string, std::less<>>& rowValues_;  // names in capitals
  Mode mode_;
  rt::expr::Resolver* parent_ = nullptr;
};

// The column of `t` that a label ("RQU:ESTADO", any case) names; -1 for a name without a table
// prefix or of another table.
int labelColumn(const db::Table& t, std::string_view label);

}  // namespace classlib
