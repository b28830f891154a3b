/*
 * Judges an article's stock against its limits in one function that keeps no state.
 */
#include "pavrq/autoreq/due_decision.h"

#include <cmath>

namespace pavrq::autoreq {

DueDecision decideDue(const gxdata::ART_Record& article, const brixal::StockFigures& figures) {
  DueDecision d;
  d.available = figures.onHand + figures.onOrder + figures.onRequisitions;
  d.quantity = article.Q_MAXIMO - d.available;
  const double limit = article.TIPO_REORDEN == "R" ? article.Q_REORDEN : article.Q_MINIMO;
  d.threshold = std::round(limit);  // halves away from zero
  if (!(article.Q_MAXIMO > d.available)) return d;
  // With maximum 100 and available 30, a limit of 30.5 rounds to 31 and is due; 30.4 rounds to 30
  // and is not.
  d.due = d.threshold < article.Q_MAXIMO && d.threshold > d.available;
  return d;
}

}  // namespace pavrq::autoreq
