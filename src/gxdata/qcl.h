// One row of the classification list GLO:QCL: a field that limits a quotation run or a summary
// report, with its priority and range. The list is kept in ascending order of SORTPRIO.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace gxdata {

struct QCL_Row {
  int32_t CNS = 0;         // priority; 0 = the field is not used
  rt::Text<60> CLASIFICA;  // name shown to the user; also chooses the check and lookup
  rt::Text<20> DESDE;      // lower bound (a date as its day number, in text)
  rt::Text<20> HASTA;      // upper bound, same form
  rt::Text<40> CAMPO;      // SQL column expression the bounds apply to
  int32_t SORTPRIO = 0;    // copy of CNS, made when the row is saved
  rt::Text<20> SORTNAME;   // first 20 characters of CLASIFICA
};

}  // namespace gxdata
