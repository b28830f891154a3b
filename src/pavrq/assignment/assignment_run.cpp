#include "pavrq/assignment/assignment_run.h"

#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/core/exports.h"
#include "pavrq/core/frame.h"

namespace pavrq {

bool hasAssignmentRow(std::string_view requisition, std::string_view item,
                      std::string_view article) {
  // A buffer of its own: the caller's RQUZ buffer stays as it was.
  thread_local gxdata::RQUZ_Table rows;
  rows.clear();
  rows.CNSRQU = requisition;
  rows.ITEM_RQU = item;
  rows.ARTICULO = article;
  if (!rows.set(rows.RQUZLLAVE, 3).ok() || !rows.next().ok()) return false;
  return rows.CNSRQU == rt::clip(requisition) && rows.ITEM_RQU == rt::clip(item) &&
         rows.ARTICULO == rt::clip(article);
}

void runSupplierAssignment() {
  // Looked up by its export name: the list does not depend on how the assignment is built.
  const core::Export* e = core::findExport("PAVRQ:PARASGRQU");
  if (!e || !e->procedure) return;
  core::callWithRequest(e->procedure, gxdata::kNoRequest);
}

}  // namespace pavrq
