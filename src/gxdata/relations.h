// The relations between the requisition tables, declared to the class library's relation
// manager: a requisition's items go with it when it is deleted; an item that has assignment
// rows is neither deleted nor renumbered (so neither is its requisition deleted). The table
// managers of RQU, RQUI and RQUZ declare them when the first of them is made, so every form
// over those tables finds them.
#pragma once

namespace gxdata {

void declareRequisitionRelations();

}  // namespace gxdata
