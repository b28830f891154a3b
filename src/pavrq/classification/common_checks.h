// The bound checks two classification sets share: a requisition number of the user's company
// and warehouse (the item query as lookup) and an article of the warehouse (the article lookup).
#pragma once

#include "pavrq/classification/classification_form.h"

namespace pavrq::classification {

BoundCheck requisitionNumberCheck();
BoundCheck articleCheck(const char* name);  // "Articulo" for the quotations, "Articulos" here

}  // namespace pavrq::classification
