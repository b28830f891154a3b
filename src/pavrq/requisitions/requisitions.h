// The requisition registration procedures. Each runs under the request in GLOBALREQUEST and
// leaves its answer in GLOBALRESPONSE.
#pragma once

namespace pavrq {

void FrmRQU();  // the requisition header form
void FrmRQUI();
void BrwRQU();  // the requisition browse: open requisitions with their items, annulment

}  // namespace pavrq
