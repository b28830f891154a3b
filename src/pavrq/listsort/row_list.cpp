#include "pavrq/listsort/row_list.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "runtime/expr/order.h"
#include "runtime/picture.h"
#include "runtime/text.h"

namespace pavrq {

namespace {

// The value a cell shows, read back through its column's picture: numbers, dates and times as
// numbers (so 9 sorts before 10 and dates by day), everything else as the text shown.
rt::expr::Value cellValue(const std::string& cell, const std::string& picture) {
  switch (rt::readPicture(picture).kind) {
    case rt::PictureKind::Number: {
      double n = 0;
      if (rt::parse(cell, picture, n)) return n;
      break;
    }
    case rt::PictureKind::Date:
    case rt::PictureKind::Time: {
      int64_t n = 0;
      if (rt::parse(cell, picture, n)) return static_cast<double>(n);
      break;
    }
    default:
      break;
  }
  return std::string(rt::clip(cell));
}

// The names of one row of a list: a field label stands for the cell of the first column that
// shows it. A label no column shows is blank on every row, so it orders nothing; that is how a
// key component the list does not carry is left to the order the rows already have.
class RowNames : public rt::expr::Resolver {
 public:
  RowNames(const rt::ListModel& model, const rt::ListRow& row) : model_(model), row_(row) {}

  std::optional<rt::expr::Value> value(std::string_view name) override {
    for (size_t i = 0; i < model_.columns.size(); ++i) {
      const rt::Column& c = model_.columns[i];
      if (c.field.empty() || rt::upper(c.field) != name) continue;
      return cellValue(i < row_.cells.size() ? row_.cells[i] : std::string(), c.picture);
    }
    return rt::expr::Value(std::string());
  }
  std::optional<std::string> sqlColumn(std::string_view) override { return std::nullopt; }

 private:
  const rt::ListModel& model_;
  const rt::ListRow& row_;
};

}  // namespace

std::string RowList::fieldLabel(int fieldNo) {
  const rt::Column* c = model().column(fieldNo);
  return c ? c->field : std::string();
}

std::vector<size_t> RowList::sortedOrder(std::string_view expression) {
  const rt::ListModel& m = model();
  std::vector<size_t> order(m.rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  rt::expr::Result<rt::expr::Order> parsed = rt::expr::parseOrder(expression);
  if (!parsed.ok() || parsed->empty()) return order;

  std::vector<std::vector<rt::expr::Value>> keys;
  keys.reserve(m.rows.size());
  for (const rt::ListRow& row : m.rows) {
    RowNames names(m, row);
    rt::expr::Result<std::vector<rt::expr::Value>> key = rt::expr::orderKey(*parsed, names);
    // A term that cannot be computed (a function the evaluator lacks) sorts nothing at all,
    // rather than some rows by half a key.
    if (!key.ok()) {
      std::iota(order.begin(), order.end(), size_t{0});
      return order;
    }
    keys.push_back(std::move(key).value());
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return rt::expr::compareOrderKeys(*parsed, keys[a], keys[b]) < 0;
  });
  return order;
}

void RowList::reorderModel(const std::vector<size_t>& order) {
  rt::ListModel& m = model();
  if (order.size() != m.rows.size()) return;
  const int selected = m.selected;
  permute(m.rows, order);
  if (selected < 1 || selected > static_cast<int>(order.size())) return;
  const auto at = std::find(order.begin(), order.end(), static_cast<size_t>(selected - 1));
  m.selected = static_cast<int>(at - order.begin()) + 1;
}

void RowList::sort(std::string_view expression) {
  reorderModel(sortedOrder(expression));
}

}  // namespace pavrq
