// The supplier assignment: the parameter window that writes the assignment rows (RQUZ) of a
// requisition's items to the suppliers of their supply group, and the check whether an item
// already has assignment rows. Other procedures reach both through the export table.
#pragma once

#include <cstdint>
#include <string_view>

namespace pavrq {

// The supplier assignment window, globally for the requisition in the RQU buffer or for the
// item in the RQUI buffer (GLO:TIPASIG). Answers completed after a run, cancelled on "Salir".
void ParAsgRQU();

// 1 when requisition `requisition` has an assignment row for `item` and `article`: under mode
// 0 any row, under any other mode only a row that belongs to a quotation. 0 otherwise. The
// fourth argument of the exported check is not used and is left out here.
uint8_t VALIDAASG(std::string_view requisition, std::string_view item, std::string_view article,
                  uint8_t mode = 0);

}  // namespace pavrq
