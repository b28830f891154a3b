/*
 * Looks a name up in the main table, then the related tables, then the names computed per row, and
 * last in the parent resolver. Outside Row mode, a name the view owns but the mode holds back ends
 * the search with an empty answer, so the parent cannot supply a value for it.
 */
#include "classlib/view_names.h"

#include "runtime/text.h"

namespace classlib {

int labelColumn(const db::Table& t, std::string_view label) {
  // A bare name ("ESTADO") is a variable's, never a field's.
  if (label.find(':') == std::string_view::npos) return -1;
  return t.decl().columnIndex(label);
}

int ViewNames::mainColumn(std::string_view name) const {
  return labelColumn(main_, name);
}

std::optional<rt::expr::Value> ViewNames::fieldValue(const db::Table& t, int column) const {
  if (t.fieldType(column) == db::Type::Text) return rt::expr::Value(t.fieldText(column));
  return rt::expr::Value(t.fieldNumber(column));
}

std::optional<rt::expr::Value> ViewNames::value(std::string_view name) {
  if (const int c = mainColumn(name); c >= 0) {
    // sqlColumn() refuses the same dates, so in Filter mode they are neither a column nor a
    // literal.
    if (mode_ == Mode::Filter && main_.fieldType(c) == db::Type::Date) return std::nullopt;
    return fieldValue(main_, c);
  }
  for (db::Table* t : related_) {
    if (const int c = labelColumn(*t, name); c >= 0) {
      if (mode_ != Mode::Row) return std::nullopt;
      return fieldValue(*t, c);
    }
  }
  // The set holds capitals, hence upper(); in Row mode a computed name goes on to the parent.
  if (mode_ != Mode::Row && rowValues_.count(rt::upper(name))) return std::nullopt;
  return parent_ ? parent_->value(name) : std::nullopt;
}

std::optional<std::string> ViewNames::sqlColumn(std::string_view name) {
  if (mode_ == Mode::Row) return std::nullopt;
  const int c = mainColumn(name);
  if (c < 0) {
    // Only the main table is in the statement; everything else is a value or unknown.
    for (db::Table* t : related_)
      if (labelColumn(*t, name) >= 0) return std::nullopt;
    if (rowValues_.count(rt::upper(name))) return std::nullopt;
    return parent_ ? parent_->sqlColumn(name) : std::nullopt;
  }
  if (mode_ == Mode::Filter && main_.fieldType(c) == db::Type::Date) return std::nullopt;
  return main_.decl().qualifiedName(c);
}

}  // namespace classlib
