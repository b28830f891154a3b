/*
 * Builds the three linked lists of the requisition queries and runs the window they share. Each
 * builder returns a declaration whose prime copies key values from the level above, so
 * requisitions start from the user's company and warehouse, items from the highlighted requisition
 * and assignments from the highlighted item. RequisitionQuery::setup then attaches the row tests,
 * SQL conditions and row filling that derived windows supply by overriding. All of it works
 * through the shared table buffers.
 */
#include "pavrq/queries/query_lists.h"

#include <initializer_list>
#include <utility>

#include "gxdata/globals.h"

namespace pavrq::queries {

core::ListDecl<QueryVars> requisitionList(std::string use, core::Rows<ColumnDecl> columns,
                                          core::Rows<rt::ColumnGroup> groups, std::string select) {
  core::ListDecl<QueryVars> l;
  l.use = std::move(use);
  l.table = [](QueryVars& v) -> db::Table& { return v.RQU; };
  l.columns = std::move(columns);
  l.groups = std::move(groups);
  // Read-only: the select button is the list's only action.
  l.buttons = {"", "", "", std::move(select)};
  l.orders = {{"RQULLAVE", classlib::LocatorKind::Step, "RQU:NRO_RQU"}};
  // Counts the two values that prime sets, company and warehouse; the locator then steps by
  // requisition number within them.
  l.range = 2;
  l.prime = [](QueryVars& v) {
    v.RQU.COMPANIA = GLO::CIAUSR;
    v.RQU.BODEGA = GLO::BODEGA;
  };
  l.headerSort = true;
  return l;
}

core::ListDecl<QueryVars> itemList(std::string use, core::Rows<ColumnDecl> columns,
                                   core::Rows<rt::ColumnGroup> groups, std::string follows) {
  core::ListDecl<QueryVars> l;
  l.use = std::move(use);
  l.table = [](QueryVars& v) -> db::Table& { return v.RQUI; };
  l.columns = std::move(columns);
  l.groups = std::move(groups);
  l.orders = {{"RQUILLAVE", classlib::LocatorKind::Step, "RQUI:ITEM_RQU"}};
  l.range = 1;
  // Reads the requisition from RQU's buffer, so the list named in follows must be the one that
  // fills it.
  l.prime = [](QueryVars& v) { v.RQUI.CNSRQU = v.RQU.CNSRQU; };
  l.follows = std::move(follows);
  l.headerSort = true;
  return l;
}

core::ListDecl<QueryVars> assignmentList(std::string use, core::Rows<ColumnDecl> columns,
                                         core::Rows<rt::ColumnGroup> groups, std::string follows) {
  core::ListDecl<QueryVars> l;
  l.use = std::move(use);
  l.table = [](QueryVars& v) -> db::Table& { return v.RQUZ; };
  l.columns = std::move(columns);
  l.groups = std::move(groups);
  l.orders = {{"RQUZLLAVE", classlib::LocatorKind::Step, "RQUZ:ARTICULO"}};
  l.range = 2;  // the requisition and the item
  // Both values come from the item's buffer and not from RQU, so they always belong to the same
  // item row.
  l.prime = [](QueryVars& v) {
    v.RQUZ.CNSRQU = v.RQUI.CNSRQU;
    v.RQUZ.ITEM_RQU = v.RQUI.ITEM_RQU;
  };
  l.follows = std::move(follows);
  l.headerSort = true;
  return l;
}

RequisitionQuery::RequisitionQuery(const QueryDecl& d)
    : Declared(d, {gxdata::RQU(), gxdata::RQUI(), gxdata::RQUZ()}),
      RQU_(gxdata::RQU()),
      RQUI_(gxdata::RQUI()),
      RQUZ_(gxdata::RQUZ()),
      tests_([this](std::string_view statement, const db::Status& st) {
        return sqlFailed(statement, st, core::SqlRule::ClipboardCopy);
      }) {}

void RequisitionQuery::readSupplierAndQuotation() {
  auto& PRO = gxdata::PRO();
  PRO.clear();
  PRO.IDTERCERO = RQUZ_.IDTERCERO;
  if (!PRO.get(PRO.PROLLAVE).ok()) PRO.clear();
  auto& CTZ = gxdata::CTZ();
  // Cleared before the early return, otherwise an unquoted assignment would show the quotation of
  // the row before.
  CTZ.clear();
  if (RQUZ_.CNSCTZ.blank()) return;  // not quoted: there is no quotation to read
  CTZ.CNSCTZ = RQUZ_.CNSCTZ;
  if (!CTZ.get(CTZ.CTZLLAVE0).ok()) CTZ.clear();
}

classlib::Level RequisitionQuery::setup() {
  const auto& lists = declaration().lists;
  classlib::BrowseView& requisitions = view(lists.at(0).use);
  // Both lists use the name loc:keep but with different tests, so each has its own binding table.
  // The test becomes 1 or 0, which lets a filter say LOC:KEEP = 1.
  requisitionNames_.bind("loc:keep", [this] { return rt::expr::Value(keepRequisition() ? 1 : 0); });
  requisitions.setNames(&requisitionNames_);
  requisitions.addRowValue("LOC:KEEP");
  // Passed as a call, not as text, so the derived window can build the condition from the state
  // chosen at that moment.
  requisitions.setSqlCondition([this] { return requisitionSql(); });

  classlib::BrowseView& items = view(lists.at(1).use);
  itemNames_.bind("loc:keep", [this] { return rt::expr::Value(keepItem() ? 1 : 0); });
  items.setNames(&itemNames_);
  items.addRowValue("LOC:KEEP");
  items.setSqlCondition([this] { return itemSql(); });

  // Each assignment with its supplier, its quotation and what followed it.
  if (lists.size() > 2) {
    // Queries with only two lists skip this block.
    classlib::BrowseView& assignments = view(lists[2].use);
    for (db::Table* t :
         std::initializer_list<db::Table*>{&gxdata::PRO(), &gxdata::CTZ(), &gxdata::OCP(),
                                           &gxdata::OCPI(), &gxdata::RMR(), &gxdata::RMRI()})
      assignments.addRelated(*t);
    assignments.setFillRow([this] { fillAssignment(); });
  }
  return Declared::setup();
}

}  // namespace pavrq::queries
