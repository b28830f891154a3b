// The requisition queries. Each runs under the request in GLOBALREQUEST and leaves its answer
// in GLOBALRESPONSE; under the select request the chosen requisition is left in RQU's buffer.
#pragma once

namespace pavrq {

void SlcRQUestado();  // requisitions, items and assignments with quotation and order
void SlcRQURQUI();    // the same in the state chosen in GLO:ESTADORQU, to the receipt
void SlcRQURQUZ();    // requisitions and items still open for quotation

}  // namespace pavrq
