// VALIDAASG: whether an item of a requisition already has assignment rows. It reads the rows of
// the item in key order and stops at the first one that decides, so a call costs one short
// positioned read.
#include <cstdint>
#include <string_view>

#include "gxdata/tables/rquz.h"
#include "pavrq/assignment/supplier_assignment.h"
#include "runtime/text.h"

namespace pavrq {

uint8_t VALIDAASG(std::string_view requisition, std::string_view item, std::string_view article,
                  uint8_t mode) {
  // A manager of its own, so that the caller's RQUZ buffer keeps its row; one per thread, so
  // that its statements are prepared once.
  thread_local gxdata::RQUZ_Table RQUZ;
  RQUZ.clear();
  RQUZ.CNSRQU = requisition;
  RQUZ.ITEM_RQU = item;
  RQUZ.ARTICULO = article;
  if (!RQUZ.set(RQUZ.RQUZLLAVE, 3).ok()) return 0;
  const std::string_view wantRequisition = rt::clip(requisition);
  const std::string_view wantItem = rt::clip(item);
  const std::string_view wantArticle = rt::clip(article);
  while (RQUZ.next().ok()) {
    if (RQUZ.CNSRQU.clipped() != wantRequisition || RQUZ.ITEM_RQU.clipped() != wantItem ||
        RQUZ.ARTICULO.clipped() != wantArticle)
      return 0;
    if (mode == 0 || !RQUZ.CNSCTZ.blank()) return 1;
  }
  return 0;
}

}  // namespace pavrq
