// The internal key of a requisition (RQU:CNSRQU), made once when the requisition is created and
// never changed: the items and assignments point to the requisition by it.
#pragma once

#include <string_view>

#include "runtime/text.h"

namespace pavrq {

// GLO:CIAUSR, GLO:IDSEDE and GLO:BODEGA without trailing blanks, today as year (four digits),
// month and day (two digits each), the time of day in hundredths of a second as a plain number
// and `suffix`, run together and cut to 40 characters. Two requisitions of the same company,
// site and warehouse made within the same hundredth with the same suffix get the same key; the
// table's unique key decides what happens to the second.
rt::Text<40> requisitionKey(std::string_view suffix);

}  // namespace pavrq
