// Reading the pending assignments of a quotation run and cutting them into quotations: the
// rows come in the selection's order, and a quotation holds the run of rows with the same
// buyer, supplier, route, supply group and requisition type.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classlib/error_object.h"
#include "gxdata/tables.h"
#include "pavrq/quotations/quotation_criteria.h"

namespace pavrq::quotations {

// What a run does with the quotations it cuts. The assignment row is in the thread's RQUZ
// buffer and its requisition item in the RQUI buffer while item() runs.
class QuotationBuilder {
 public:
  virtual ~QuotationBuilder() = default;
  // A quotation starts, before its first item.
  virtual void start() = 0;
  // One assignment of the quotation; `requisitionNumber` is its requisition's number.
  virtual void item(const std::string& requisitionNumber) = 0;
  // The quotation's last item was given; `first` is its first assignment.
  virtual void finish(const gxdata::RQUZ_Record& first) = 0;
};

// The value that keeps the rows of one quotation together: the five fields, each at its full
// width, so that buyer "A" with supplier "BC" never meets buyer "AB" with supplier "C".
std::string groupValue(const gxdata::RQUZ_Record& r);

// Reads the selection's rows and feeds the builder. Rows whose requisition item is missing
// are left out. `progress` gets the percentage of rows read. A view that cannot be opened or
// read is reported through `errors` and ends the reading (what was read stays fed).
void cutQuotations(const Selection& selection, QuotationBuilder& builder,
                   classlib::ErrorObject& errors, const std::function<void(int)>& progress);

// One quotation a run would make, for the preview.
struct PlannedQuotation {
  std::string buyer, supplier, route, group, type;
  int items = 0;
  std::vector<std::string> requisitions;  // their numbers, each once, in the order met
};

// The quotations a run over the selection would make, writing nothing.
std::vector<PlannedQuotation> planQuotations(const Selection& selection,
                                             classlib::ErrorObject& errors);

}  // namespace pavrq::quotations
