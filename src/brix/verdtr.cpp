#include "brix/brix.h"
#include "gxdata/tables/dtr.h"

namespace brix {

rt::Text<20> VERDTR(std::string_view index, uint8_t) {
  auto& DTR = gxdata::DTR();
  DTR.clear();
  DTR.INDICE = rt::clip(index);
  if (DTR.INDICE.blank() || !DTR.get(DTR.DTRLLAVE).ok()) {
    DTR.clear();
    return {};
  }
  // A defined dimension always answers a non-blank text: its name, or its index.
  return DTR.NOMBRE.blank() ? rt::Text<20>(DTR.INDICE) : rt::Text<20>(DTR.NOMBRE);
}

}  // namespace brix
