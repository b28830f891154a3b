// The internal key of a requisition (RQU:CNSRQU), made once when the requisition is created and
// never changed: the items and assignments point to the requisition by it.
#pragma once

#include <string_view>

#include "runtime/date.h"
#include "runtime/text.h"

namespace pavrq {

// GLO:CIAUSR, GLO:IDSEDE and GLO:BODEGA without trailing blanks, the day as year (four digits),
// month and day (two digits each), the time of day in hundredths of a second as a plain number
// and `suffix`, run together and cut to 40 characters.
rt::Text<40> requisitionKey(std::string_view suffix, rt::Date day, rt::Time at);
// The key made now. Two requisitions of the same company, site and warehouse made within the
// same hundredth with the same suffix get the same one: see freeRequisitionKey.
rt::Text<40> requisitionKey(std::string_view suffix);

// The key made at `at`, or, when a requisition already holds it, the first one of a later
// hundredth that none holds: the same format, as if the requisition had been made a little
// later. The caller holds the requisition table against other writers until it has written the
// row, so that the key stays free. When no free key turns up (codes so long that the cut leaves
// no room for the clock) the last one tried comes back and the table's unique key refuses it.
rt::Text<40> freeRequisitionKey(std::string_view suffix, rt::Date day, rt::Time at);

}  // namespace pavrq
