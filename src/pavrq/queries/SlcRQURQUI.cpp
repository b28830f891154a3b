// SlcRQURQUI: the requisition item query ("Consulta de Requisiciones"). It lists the
// requisitions of the user's company and warehouse that are in the state chosen in
// GLO:ESTADORQU, their items in that state, and for the highlighted item its assignments with
// the supplier, the quotation, the purchase order and the receipt that followed. Other windows
// pick a requisition number through it (select request).
//
// The state tests run for each row read, with the word as it is then; rows they skip cost
// their reads, so the condition on the requisition's state code goes into the page's
// statement and only the rows that pass it are tested on their items.
#include <array>

#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_lists.h"
#include "pavrq/queries/requisition_item_window.h"

namespace pavrq {

namespace {

using queries::StateWord;

constexpr const char* kProcedureName = "pavrq:SlcRQURQUI";

constexpr std::array kRestrictable{"?Select", "?Close", "?Help"};

// LOC:HEADER: 0 takes every state code, 1 those below "2", 2 exactly "2", 3 "2" and above.
constexpr const char* kRequisitionFilter =
    "(LOC:HEADER = 0 OR (LOC:HEADER = 1 AND RQU:ESTADO < '2') OR "
    "(LOC:HEADER = 2 AND RQU:ESTADO = '2') OR (LOC:HEADER = 3 AND RQU:ESTADO >= '2')) "
    "AND LOC:KEEP = 1";
constexpr const char* kItemFilter = "LOC:KEEP = 1";

class SlcRQURQUIWindow : public queries::RequisitionQuery {
 public:
  SlcRQURQUIWindow() : RequisitionQuery(kProcedureName, queries::kRequisitionItemTitle) {
    buildRequisitionItemWindow(window_, queries::RequisitionItemLayout::WithStateAndAssignments);
    makeLists({queries::kRequisitionListUse, queries::kItemListUse, queries::kAssignmentListUse,
               "?Select"},
              {kRestrictable.begin(), kRestrictable.end()});
  }

 protected:
  const char* requisitionFilter() const override { return kRequisitionFilter; }
  const char* itemFilter() const override { return kItemFilter; }

  int headerCode() override {
    switch (queries::chosenStateWord()) {
      case StateWord::Generadas:
        return 1;
      case StateWord::Asignadas:
        return 2;
      case StateWord::ConCotizacion:
      case StateWord::ConOrdenDeCompra:
      case StateWord::Recibidas:
        return 3;
      case StateWord::Generales:
      case StateWord::None:
        return 0;
    }
    return 0;
  }
  bool keepRequisition() override {
    return stateTests().requisitionInState(queries::chosenStateWord());
  }
  // The requisition met the condition on its state code; the item is tested on its own.
  bool keepItem() override { return !stateTests().itemState(queries::chosenStateWord()).excluded; }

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
