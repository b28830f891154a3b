// The queries. Each runs under the request in GLOBALREQUEST and leaves its answer in
// GLOBALRESPONSE; under the select request the highlighted row of the first list is left in its
// table's buffer (the chosen requisition in RQU's).
#pragma once

namespace pavrq {

void SlcRQUestado();  // requisitions, items and assignments with quotation and order
void SlcRQURQUI();    // the same in the state chosen in GLO:ESTADORQU, to the receipt
void SlcRQURQUZ();    // requisitions and items still open for quotation
void SlcPROGSAP();    // the supply groups of one supplier and the articles of a group
void SlcPROasg();     // every supplier and the requisition items assigned to it
void SlcARTGSAP();    // articles with their stock, the suppliers of their group, their contacts
void SlcGSAGSAP();    // supply groups and their suppliers in ranking order
void SlcART();        // the warehouse's articles in five orders, with the highlighted one's stock
void SlcARTqvia();    // articles with their stock, the items asking for them, their assignments

}  // namespace pavrq
