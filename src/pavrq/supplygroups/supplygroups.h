// The suppliers of the supply groups of the user's warehouse, with their ranking. Each runs
// under the request in GLOBALREQUEST and leaves its answer in GLOBALRESPONSE.
#pragma once

namespace pavrq {

void BrwGSAP();  // the list of the warehouse's groups and their suppliers
void FrmGSAP();  // one supplier of a group

}  // namespace pavrq
