// Whether an article is due for the automatic generation, and how much it asks for.
#pragma once

#include "brix/brix.h"
#include "gxdata/tables/art.h"

namespace pavrq::autoreq {

struct DueDecision {
  bool due = false;
  double available = 0;  // on hand plus both quantities on order
  double threshold = 0;  // the minimum, or the reorder level under reorder type "R", rounded
  double quantity = 0;   // what brings the article back to its maximum (unrounded)
};

// An article is due when available < threshold < maximum; equality on either side is not due.
// The threshold keeps every digit of its rounded value, so a limit of 10,000 or more is judged
// as it stands.
DueDecision decideDue(const gxdata::ART_Record& article, const brixal::StockFigures& figures);

}  // namespace pavrq::autoreq
