#include "brix/dimension_filter.h"

#include "brix/brix.h"

namespace brix::detail {

std::string dimensionConditions(std::string_view table, const gxdata::PCTO_Group& g, bool withLot) {
  std::string s;
  auto add = [&](const char* column, const rt::TextBase& value) {
    if (value.blank()) return;
    s += " AND ";
    s += table;
    s += ".";
    s += column;
    s += " = " + FNSQLFMT(value.view());
  };
  add("UBICACION", g.UBICACION);
  add("IDTERCERO", g.IDTERCERO);
  add("CCOSTO", g.CCOSTO);
  add("AREA", g.AREA);
  add("DPTO", g.DPTO);
  add("GRUPO", g.GRUPO);
  add("SUBGRUPO", g.SUBGRUPO);
  add("SECCION", g.SECCION);
  add("SUCURSAL", g.SUCURSAL);
  add("PROYECTO", g.PROYECTO);
  add("PRODUCTO", g.PRODUCTO);
  if (withLot) add("LOTENROINTERNO", g.LOTENROINTERNO);
  return s;
}

}  // namespace brix::detail
