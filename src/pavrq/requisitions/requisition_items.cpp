/*
 * Selects the items of one requisition and steps through them in the `items` buffer, where `row`,
 * which gets no argument, finds the current one.
 */
#include "pavrq/requisitions/requisition_items.h"

#include "brix/brix.h"
#include "gxdata/globals.h"

namespace pavrq {

namespace {

constexpr const char* kItemsSelect = "SELECT * FROM RQUI  WHERE  RQUI.CNSRQU =  ";
constexpr const char* kItemsOrder = " ORDER BY RQUI.CNSRQU ";

}  // namespace

// A requisition without items returns true and never calls `row`.
bool forEachItem(core::FrameBase& frame, gxdata::RQUI_Table& items, std::string_view key,
                 const std::function<void()>& row) {
  const gxdata::StatementText statement = kItemsSelect + brix::FNSQLFMT(key) + kItemsOrder;
  if (const db::Status st = items.sql(statement.view()); !st.ok())
    return frame.sqlFailed(statement.view(), st, core::SqlRule::ClipboardCopy);
  while (items.next().ok()) row();
  return true;
}

}  // namespace pavrq
