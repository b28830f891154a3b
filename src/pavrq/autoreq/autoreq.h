// The automatic requisitions. Each procedure runs under the request in GLOBALREQUEST and leaves
// its answer in GLOBALRESPONSE.
#pragma once

#include <string_view>

namespace pavrq {

void WinGenRquAuto();  // generates one requisition from the stock limits of the articles

// The small window that shows why a generated item was asked for (the figures the generation
// judged it by); false when the item was not generated, so there is nothing to show.
bool showWhyGenerated(std::string_view requisitionKey, std::string_view item);
// Whether the item has those figures.
bool wasGenerated(std::string_view requisitionKey, std::string_view item);

}  // namespace pavrq
