// SlcRQURQUI: the requisition item query ("Consulta de Requisiciones"). It lists the
// requisitions of the user's company and warehouse that are in the state chosen in
// GLO:ESTADORQU, their items in that state, and for the highlighted item its assignments with
// the supplier, the quotation, the purchase order and the receipt that followed. Other windows
// pick a requisition number through it (select request).
//
// The state tests go into each page's statement as conditions (requisition_state.h), made
// with the word as it is when the page is read: a page costs one statement whatever share of
// the requisitions is in the state, where testing each row read would cost the statements of
// every requisition skipped.
#include <string>

#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_lists.h"
#include "pavrq/queries/requisition_item_window.h"

namespace pavrq {

namespace {

const queries::QueryDecl kSlcRQURQUI{
    .identity = {.exportName = "PAVRQ:SLCRQURQUI",
                 .procedureName = "pavrq:SlcRQURQUI",
                 .title = queries::kRequisitionItemTitle,
                 .run = SlcRQURQUI},
    .controls =
        queries::requisitionItemControls(queries::RequisitionItemLayout::WithStateAndAssignments),
    .lists = queries::requisitionItemLists(queries::RequisitionItemLayout::WithStateAndAssignments),
};
const core::Registration kRegistered(kSlcRQURQUI);

class SlcRQURQUIWindow : public queries::RequisitionQuery {
 public:
  SlcRQURQUIWindow() : RequisitionQuery(kSlcRQURQUI) {}

 protected:
  std::string requisitionSql() override {
    return queries::requisitionCondition(queries::chosenStateWord());
  }
  // The requisition met the condition on its state code; the item is tested on its own.
  std::string itemSql() override { return queries::itemCondition(queries::chosenStateWord()); }

  void fillAssignment() override {
    readSupplierAndQuotation();
    stateTests().followUp(queries::FollowUpForm::ToReceipt);
  }
};

}  // namespace

void SlcRQURQUI() {
  SlcRQURQUIWindow query;
  query.runProcedure();
}

}  // namespace pavrq
