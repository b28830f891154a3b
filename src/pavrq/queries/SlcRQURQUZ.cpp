// SlcRQURQUZ: the requisitions and items still open for quotation ("Consulta de
// Requisiciones"): requisitions in state "2" or below with an item none of whose assignments
// carries a quotation, and those items. The host calls it; under the select request the
// highlighted requisition is chosen.
//
// Whether an item is quoted is read in key order (the item's assignments from the start of
// their key), stopping at the first quoted assignment; a requisition is shown at its first
// open item.

#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_lists.h"
#include "pavrq/queries/requisition_item_window.h"

namespace pavrq {

namespace {

constexpr const char* kRequisitionFilter = "RQU:ESTADO <= '2' AND LOC:KEEP = 1";
constexpr const char* kItemFilter = "LOC:KEEP = 1";

const queries::QueryDecl kSlcRQURQUZ{
    .identity = {.exportName = "PAVRQ:SLCRQURQUZ",
                 .procedureName = "pavrq:SlcRQURQUZ",
                 .title = queries::kRequisitionItemTitle,
                 .run = SlcRQURQUZ},
    .controls =
        queries::requisitionItemControls(queries::RequisitionItemLayout::RequisitionsAndItems),
    .lists =
        [] {
          auto lists =
              queries::requisitionItemLists(queries::RequisitionItemLayout::RequisitionsAndItems);
          lists[0].filter = kRequisitionFilter;
          lists[1].filter = kItemFilter;
          return lists;
        }(),
};
const core::Registration kRegistered(kSlcRQURQUZ);

class SlcRQURQUZWindow : public queries::RequisitionQuery {
 public:
  SlcRQURQUZWindow() : RequisitionQuery(kSlcRQURQUZ) {}

 protected:
  // The requisition in RQU's buffer has an item that is not quoted.
  bool keepRequisition() override {
    RQUI_.clear();
    RQUI_.CNSRQU = RQU_.CNSRQU;
    if (!RQUI_.set(RQUI_.RQUILLAVE, 1).ok()) return false;
    while (RQUI_.next().ok() && RQUI_.CNSRQU == RQU_.CNSRQU)
      if (!quoted()) return true;
    return false;
  }
  bool keepItem() override { return !quoted(); }

 private:
  // Some assignment of the item in RQUI's buffer carries a quotation.
  bool quoted() {
    RQUZ_.clear();
    RQUZ_.CNSRQU = RQUI_.CNSRQU;
    RQUZ_.ITEM_RQU = RQUI_.ITEM_RQU;
    RQUZ_.ARTICULO = RQUI_.ARTICULO;
    if (!RQUZ_.set(RQUZ_.RQUZLLAVE, 3).ok()) return false;
    while (RQUZ_.next().ok() && RQUZ_.CNSRQU == RQUI_.CNSRQU && RQUZ_.ITEM_RQU == RQUI_.ITEM_RQU &&
           RQUZ_.ARTICULO == RQUI_.ARTICULO)
      if (!RQUZ_.CNSCTZ.blank()) return true;
    return false;
  }
};

}  // namespace

void SlcRQURQUZ() {
  SlcRQURQUZWindow query;
  query.runProcedure();
}

}  // namespace pavrq
