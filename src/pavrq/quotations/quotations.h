// Quotation generation: pending assignments become requests for quotation, optionally limited
// by classification criteria. Each procedure runs under the request in GLOBALREQUEST and leaves
// its answer in GLOBALRESPONSE.
#pragma once

namespace pavrq {

void WinGenCTZ();   // the generation window
void winclaRQUZ();  // the classification fields that can limit a generation
void FrmQCLRQUZ();  // the priority and range of one classification field (GLO:QCLROW)

}  // namespace pavrq
