#include "pavrq/queries/query_lists.h"

#include <utility>

#include "gxdata/globals.h"

namespace pavrq::queries {

rt::Control listControl(const char* use, std::vector<rt::Column> columns,
                        std::vector<rt::ColumnGroup> groups) {
  rt::Control list = rt::Control::listBox(use, std::move(columns));
  list.list.groups = std::move(groups);
  return list;
}

RequisitionQuery::RequisitionQuery(const char* procedureName, const char* title)
    : Frame(procedureName, title),
      RQU_(gxdata::RQU()),
      RQUI_(gxdata::RQUI()),
      RQUZ_(gxdata::RQUZ()),
      requisitionView_(RQU_),
      itemView_(RQUI_),
      assignmentView_(RQUZ_),
      tests_([this](std::string_view statement, const db::Status& st) {
        return sqlFailed(statement, st, core::SqlRule::ClipboardCopy);
      }) {}

void RequisitionQuery::makeLists(const QueryUses& uses, std::vector<std::string> restrictable) {
  uses_ = uses;
  requisitions_ =
      std::make_unique<classlib::BrowseList>(*this, uses.requisitions, requisitionView_);
  items_ = std::make_unique<classlib::BrowseList>(*this, uses.items, itemView_);
  // Read-only lists: the select button is the requisition list's only action.
  requisitions_->setButtons({"", "", "", uses.select}, 0);
  headerSorts_.add(*requisitions_);
  headerSorts_.add(*items_);
  if (*uses.assignments) {
    assignments_ = std::make_unique<classlib::BrowseList>(*this, uses.assignments, assignmentView_);
    headerSorts_.add(*assignments_);
  }
  addComponent(headerSorts_);
  addComponent(*requisitions_);
  addComponent(*items_);
  if (assignments_) addComponent(*assignments_);
  addList(*requisitions_, {"", "", "", uses.select});
  addList(*items_, {});
  if (assignments_) addList(*assignments_, {});
  setControls(std::move(restrictable));
}

void RequisitionQuery::readSupplierAndQuotation() {
  auto& PRO = gxdata::PRO();
  PRO.clear();
  PRO.IDTERCERO = RQUZ_.IDTERCERO;
  if (!PRO.get(PRO.PROLLAVE).ok()) PRO.clear();
  auto& CTZ = gxdata::CTZ();
  CTZ.clear();
  CTZ.CNSCTZ = RQUZ_.CNSCTZ;
  if (!CTZ.get(CTZ.CTZLLAVE0).ok()) CTZ.clear();
}

classlib::Level RequisitionQuery::setup() {
  // The requisitions of the user's company and warehouse.
  RQU_.COMPANIA = GLO::CIAUSR;
  RQU_.BODEGA = GLO::BODEGA;
  requisitionNames_.bind("loc:keep", [this] { return rt::expr::Value(keepRequisition() ? 1 : 0); });
  requisitionView_.setNames(&requisitionNames_);
  requisitionView_.addRowValue("LOC:KEEP");
  requisitionView_.addOrder(&RQU_.RQULLAVE, classlib::LocatorKind::Step, "RQU:NRO_RQU");
  requisitionView_.setRange(2);
  (void)requisitionView_.setFilter(requisitionFilter());  // constants of the window that parse
  requisitionView_.setSqlCondition([this] { return requisitionSql(); });

  // The items of the highlighted requisition.
  itemNames_.bind("loc:keep", [this] { return rt::expr::Value(keepItem() ? 1 : 0); });
  itemView_.setNames(&itemNames_);
  itemView_.addRowValue("LOC:KEEP");
  itemView_.addOrder(&RQUI_.RQUILLAVE, classlib::LocatorKind::Step, "RQUI:ITEM_RQU");
  RQUI_.CNSRQU = RQU_.CNSRQU;
  itemView_.setRange(1);
  (void)itemView_.setFilter(itemFilter());
  itemView_.setSqlCondition([this] { return itemSql(); });
  items_->follow(*requisitions_, [this] { RQUI_.CNSRQU = RQU_.CNSRQU; });

  // The assignments of the highlighted item, each with its supplier, quotation and what
  // followed it.
  if (assignments_) {
    for (db::Table* t :
         std::initializer_list<db::Table*>{&gxdata::PRO(), &gxdata::CTZ(), &gxdata::OCP(),
                                           &gxdata::OCPI(), &gxdata::RMR(), &gxdata::RMRI()})
      assignmentView_.addRelated(*t);
    assignmentView_.setFillRow([this] { fillAssignment(); });
    assignmentView_.addOrder(&RQUZ_.RQUZLLAVE, classlib::LocatorKind::Step, "RQUZ:ARTICULO");
    RQUZ_.CNSRQU = RQUI_.CNSRQU;
    RQUZ_.ITEM_RQU = RQUI_.ITEM_RQU;
    assignmentView_.setRange(2);
    assignments_->follow(*items_, [this] {
      RQUZ_.CNSRQU = RQUI_.CNSRQU;
      RQUZ_.ITEM_RQU = RQUI_.ITEM_RQU;
    });
  }
  return Frame::setup();
}

}  // namespace pavrq::queries
