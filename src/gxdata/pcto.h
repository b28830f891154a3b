// The dimension group PCTO handed to the stock functions: an article of a transaction and the
// cost-allocation dimensions that narrow its stock. A cleared group means no dimension filter.
#pragma once

#include "runtime/text.h"

namespace gxdata {

struct PCTO_Group {
  rt::Text<2> TRANS;
  rt::Text<16> ARTICULO;
  rt::Text<20> UBICACION;
  rt::Text<20> IDTERCERO;
  rt::Text<20> CCOSTO;
  rt::Text<20> AREA;
  rt::Text<20> DPTO;
  rt::Text<20> GRUPO;
  rt::Text<20> SUBGRUPO;
  rt::Text<20> SECCION;
  rt::Text<20> SUCURSAL;
  rt::Text<20> PROYECTO;
  rt::Text<40> LOTENROINTERNO;
  double VALOR = 0;
  rt::Text<2> TIPO;
  rt::Text<20> PRODUCTO;

  // Blanks every field: texts empty, the value 0.
  void clear() { *this = PCTO_Group{}; }
};

}  // namespace gxdata
