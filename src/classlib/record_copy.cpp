#include "classlib/record_copy.h"

namespace classlib {

RecordCopy RecordCopy::of(const db::Table& table) {
  RecordCopy copy;
  copy.take(table);
  return copy;
}

void RecordCopy::take(const db::Table& table) {
  const std::vector<db::Column>& columns = table.decl().columns();
  const size_t n = columns.size();
  texts_.resize(n);
  numbers_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const int col = static_cast<int>(i);
    // The declaration tells a text from a number; the field is read in place.
    if (columns[i].type == db::Type::Text)
      texts_[i].assign(static_cast<const rt::TextBase*>(table.fieldAddress(col))->view());
    else
      numbers_[i] = table.fieldNumber(col);
  }
}

void RecordCopy::restore(db::Table& table) const {
  const size_t n = std::min(texts_.size(), table.decl().columns().size());
  for (size_t i = 0; i < n; ++i) {
    const int col = static_cast<int>(i);
    // A text copied from this table's buffer fits its field as it stands: it goes back as it
    // was, without being measured again (a list puts a row back on every highlight).
    if (rt::TextBase* text = table.textField(col))
      text->raw().assign(texts_[i]);
    else
      table.setFieldNumber(col, numbers_[i]);
  }
}

}  // namespace classlib
