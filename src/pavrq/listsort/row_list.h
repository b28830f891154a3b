// The row list of a list control, as the column-header sort sees it: the rows shown, one
// record per row, whose fields carry the labels of the fields they hold ("GSAP:UPG").
//
// Here the records are the rows of the list's model: field f of a row is its cell f (a row has
// one cell per column, hidden columns included) and its label is the `field` of column f.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window/control.h"
#include "runtime/window/control_id.h"
#include "runtime/window/window.h"

namespace pavrq {

class RowList {
 public:
  virtual ~RowList() = default;

  // The model that holds the rows and the columns that name their fields.
  virtual rt::ListModel& model() = 0;

  // The label of field `fieldNo` (from 1) as the row list spells it; "" when there is none.
  std::string fieldLabel(int fieldNo);

  // Puts the rows held now into the order of an order expression
  // ("+UPPER(GSAP:IDTERCERO),-GSAP:INDICE"). The sort is stable: rows the expression does not
  // tell apart keep their places, and so do all rows when the text does not parse. The
  // highlighted row stays highlighted wherever it goes.
  virtual void sort(std::string_view expression);

 protected:
  // The positions (from 0) of the model's rows in the order of the expression; the rows'
  // present order when it does not parse.
  std::vector<size_t> sortedOrder(std::string_view expression);
  // Moves the model's rows into `order` (as sortedOrder gives it), keeping the highlight.
  void reorderModel(const std::vector<size_t>& order);
};

// The rows of a list control of a window.
class ListRows : public RowList {
 public:
  ListRows(rt::Window& window, rt::ControlId list) : window_(window), list_(list) {}
  rt::ListModel& model() override { return window_.at(list_).list; }

 private:
  rt::Window& window_;
  rt::ControlId list_;
};

// Puts `items` into `order` (positions from 0, one per item): item order[i] goes to place i.
template <class T>
void permute(std::vector<T>& items, const std::vector<size_t>& order) {
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (size_t from : order) sorted.push_back(std::move(items[from]));
  items = std::move(sorted);
}

}  // namespace pavrq
