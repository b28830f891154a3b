#include "brix/dimension_filter.h"

#include "brix/brix.h"
#include "classlib/view_values.h"

namespace brix::detail {

std::string dimensionConditions(std::string_view table, const gxdata::PCTO_Group& g, bool balances,
                                std::vector<db::SqlValue>& values) {
  std::string s;
  auto add = [&](const char* column, const rt::TextBase& value) {
    if (value.blank()) return;
    const std::string name = std::string(table) + "." + column;
    const std::string bound = classlib::placeholder(values, db::SqlValue::ofText(value.view()));
    if (balances)
      s += " AND (" + name + " = " + bound + " OR " + name + " = " + FNSQLFMT("") + ")";
    else
      s += " AND " + name + " = " + bound;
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
  if (balances) add("LOTENROINTERNO", g.LOTENROINTERNO);
  return s;
}

}  // namespace brix::detail
