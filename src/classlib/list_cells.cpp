/*
 * Turns a row's fields into display texts in two stages: resolving the columns into sources, then
 * formatting each source for the current row. The sources are kept between rows and rebuilt only
 * when the table pointer or a column's field or picture differs, so every row starts with that
 * check.
 */
#include "classlib/list_cells.h"

#include "classlib/view_names.h"
#include "runtime/text.h"

namespace classlib {

void ListCells::lookUp(const std::vector<rt::Column>& columns, const db::Table* main) {
  auto same = [&] {
    if (main != main_ || sources_.size() != columns.size()) return false;
    for (size_t i = 0; i < columns.size(); ++i)
      if (sources_[i].field != columns[i].field || sources_[i].picture != columns[i].picture)
        return false;
    return true;
  };
  if (same()) return;
  main_ = main;
  sources_.clear();
  sources_.reserve(columns.size());
  for (const rt::Column& c : columns) {
    Source s{c.field, c.picture, rt::upper(c.field), rt::readPicture(c.picture)};
    // Stays -1 when the table has no such field, which sends the cell to the resolver.
    if (main && !c.field.empty()) s.column = labelColumn(*main, s.name);
    sources_.push_back(std::move(s));
  }
}

std::string ListCells::cell(const Source& s, const db::Table* main, rt::expr::Resolver& names) {
  // Dates and times are whole numbers (day numbers, hundredths).
  const bool whole =
      s.parsed.kind == rt::PictureKind::Date || s.parsed.kind == rt::PictureKind::Time;
  // A column number exists only if a table was given at lookup, and a different table forces a new
  // lookup, so main is not null here.
  if (s.column >= 0) {
    if (main->fieldType(s.column) == db::Type::Text)
      return rt::format(main->textField(s.column)->view(), s.parsed);
    const double n = main->fieldNumber(s.column);
    // The cast selects the whole-number overload of format and drops any fraction.
    return whole ? rt::format(static_cast<int64_t>(n), s.parsed) : rt::format(n, s.parsed);
  }
  if (s.field.empty()) return {};
  const std::optional<rt::expr::Value> v = names.value(s.name);
  // A name the resolver cannot answer gives an empty cell, not an error.
  if (!v) return {};
  if (v->isText()) return rt::format(v->text(), s.parsed);
  return whole ? rt::format(static_cast<int64_t>(v->number()), s.parsed)
               : rt::format(v->number(), s.parsed);
}

void ListCells::row(const std::vector<rt::Column>& columns, const db::Table* main,
                    rt::expr::Resolver& names, std::vector<std::string>& out) {
  lookUp(columns, main);
  out.resize(sources_.size());
  for (size_t i = 0; i < sources_.size(); ++i) out[i] = cell(sources_[i], main, names);
}

}  // namespace classlib
