#include "gxdata/tables/rru.h"

namespace gxdata {

RRU_Table& RRU() {
  thread_local RRU_Table table;
  return table;
}

}  // namespace gxdata
