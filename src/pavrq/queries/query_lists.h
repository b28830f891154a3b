// What the requisition queries share: the variables their declarations bind, the declarations
// of their three lists (requisitions of the user's company and warehouse, the items of the
// highlighted one, the assignments of the highlighted item) and the window that runs them.
// Each query declares its controls and columns and says which rows its lists keep and how an
// assignment row is filled.
#pragma once

#include <string>

#include "classlib/window_manager.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/core/procedure.h"
#include "pavrq/queries/requisition_state.h"
#include "runtime/expr/binding_table.h"

namespace pavrq::queries {

struct QueryVars {
  gxdata::RQU_Table& RQU;
  gxdata::RQUI_Table& RQUI;
  gxdata::RQUZ_Table& RQUZ;
};
using QueryDecl = core::Declaration<QueryVars>;
using core::ColumnDecl;

// The requisition list over RQU by number, ranged on the user's company and warehouse, with
// its select button; the item list over RQUI following it; the assignment list over RQUZ
// following the items. All sort by their column headers.
core::ListDecl<QueryVars> requisitionList(std::string use, core::Rows<ColumnDecl> columns,
                                          core::Rows<rt::ColumnGroup> groups, std::string select);
core::ListDecl<QueryVars> itemList(std::string use, core::Rows<ColumnDecl> columns,
                                   core::Rows<rt::ColumnGroup> groups, std::string follows);
core::ListDecl<QueryVars> assignmentList(std::string use, core::Rows<ColumnDecl> columns,
                                         core::Rows<rt::ColumnGroup> groups, std::string follows);

// A query window over a declaration whose lists are, in order, a requisitionList, an itemList
// and, optionally, an assignmentList.
class RequisitionQuery : public core::Declared<classlib::WindowManager, QueryVars> {
 public:
  explicit RequisitionQuery(const QueryDecl& d);

 protected:
  // In the lists' filters LOC:KEEP is keepRequisition() or keepItem(), tested for each row
  // read with the row in its table's buffer.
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

  // The state tests, under the clipboard-copy rule for a refused statement.
  StateTests& stateTests() { return tests_; }

  gxdata::RQU_Table& RQU_;
  gxdata::RQUI_Table& RQUI_;
  gxdata::RQUZ_Table& RQUZ_;

 private:
  rt::expr::BindingTable requisitionNames_, itemNames_;
  StateTests tests_;
};

}  // namespace pavrq::queries
