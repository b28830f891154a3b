// The windows that start the requisition reports: the range window and the classification
// fields of the classified summary. Each runs under the request in GLOBALREQUEST and leaves its
// answer in GLOBALRESPONSE.
#pragma once

namespace pavrq {

void WinSlcRQU();   // the range window (GLO:VARIABLEALFA "C": consultation, else print)
void winclaRQU();   // the classification fields of the classified summary
void FrmQCLRQU();   // the priority and range of one of them (GLO:QCLROW)
void RptRQURQUI();  // the requisitions of the range GLO:NRO_D..GLO:NRO_H in state GLO:ESTADORQU

}  // namespace pavrq
