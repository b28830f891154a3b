// One run of the automatic requisition generation: every replenishable article of the user's
// company and warehouse whose stock on hand plus quantities on order has fallen below its
// threshold becomes an item of one new requisition (of one more for every 9,999 items, the
// most four-digit item numbers allow), written in one transaction. What went
// wrong, and the articles without a supply group, go to the process log, which is shown at the
// end whenever it has something in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pavrq/autoreq/process_log.h"
#include "runtime/date.h"

namespace pavrq::autoreq {

struct GenerationInput {
  rt::Date date = 0;       // request date (GLO:FECHA_HOY); its month is the stock period
  int16_t quotations = 0;  // quotations wanted
  std::string requester;   // employee code: requester of the header and buyer of the items
};

struct GenerationResult {
  bool committed = false;
  std::string key, number;        // of the requisition started last (kept when rolled back)
  std::vector<std::string> keys;  // of every requisition started, in order
  int64_t articlesRead = 0;       // rows the article query gave
  int items = 0;                  // items written
};

// Runs the generation, shows its outcome in a message box and then the log.
GenerationResult generateRequisition(const GenerationInput& input, ProcessLog& log);

}  // namespace pavrq::autoreq
