// What the requisition queries share: list columns declared as data, and the three-level query
// window (requisitions, the items of the highlighted one, the assignments of the highlighted
// item) with its ranges, step locators, header sorts and select behaviour. Each query is a
// subclass that declares its window and says which rows its lists keep and how an assignment
// row is filled.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "classlib/browse_list.h"
#include "classlib/view.h"
#include "gxdata/tables.h"
#include "pavrq/core/frame.h"
#include "pavrq/listsort/browse_header_sort.h"
#include "pavrq/queries/requisition_state.h"
#include "runtime/expr/binding_table.h"
#include "runtime/window/control.h"
#include "runtime/window/window.h"

namespace pavrq::queries {

struct ColumnSpec {
  const char* header;
  const char* picture;
  int width;  // characters; 0 = carried in the row, not shown
  const char* field;
  rt::Justify justify = rt::Justify::Left;
};

template <size_t N>
std::vector<rt::Column> columns(const std::array<ColumnSpec, N>& specs) {
  std::vector<rt::Column> out;
  for (const ColumnSpec& c : specs)
    out.push_back(rt::column(c.header, c.picture, c.width, c.field, c.justify));
  return out;
}

// A list control with its columns and column groups.
rt::Control listControl(const char* use, std::vector<rt::Column> columns,
                        std::vector<rt::ColumnGroup> groups);

// The use labels of a query window's lists and select button.
struct QueryUses {
  const char* requisitions;  // "?Browse:1"
  const char* items;         // "?List"
  const char* assignments;   // "" when the window has no assignment list
  const char* select;        // "?Select"
};

class RequisitionQuery : public core::Frame<classlib::WindowManager> {
 public:
  // The window must be built (buildWindow) before the lists are made, in the subclass's
  // constructor: call makeLists() there.
  RequisitionQuery(const char* procedureName, const char* title);

 protected:
  // Makes the lists over the window built so far and registers them, their header sorts and
  // the restrictable controls.
  void makeLists(const QueryUses& uses, std::vector<std::string> restrictable);

  // The filters of the two upper lists ("" for none). In them LOC:KEEP is keepRequisition()
  // or keepItem(), tested for each row read with the row in its table's buffer.
  virtual const char* requisitionFilter() const { return ""; }
  virtual const char* itemFilter() const { return ""; }
  virtual bool keepRequisition() { return true; }
  virtual bool keepItem() { return true; }
  // SQL conditions on the two upper lists' rows, made again for each page read ("" for none).
  virtual std::string requisitionSql() { return ""; }
  virtual std::string itemSql() { return ""; }
  // Fills the related columns of an assignment row (supplier name, quotation, follow-up).
  virtual void fillAssignment() {}

  // The supplier's name and the quotation of the assignment in RQUZ's buffer; each left clear
  // when not found.
  void readSupplierAndQuotation();

  classlib::Level setup() override;

  // The failure rule of the queries' statements: the clipboard copy.
  StateTests& stateTests() { return tests_; }

  gxdata::RQU_Table& RQU_;
  gxdata::RQUI_Table& RQUI_;
  gxdata::RQUZ_Table& RQUZ_;

 private:
  QueryUses uses_{};
  rt::expr::BindingTable requisitionNames_, itemNames_;
  classlib::BrowseView requisitionView_, itemView_, assignmentView_;
  std::unique_ptr<classlib::BrowseList> requisitions_, items_, assignments_;
  HeaderSortComponent headerSorts_{*this};
  StateTests tests_;
};

}  // namespace pavrq::queries
