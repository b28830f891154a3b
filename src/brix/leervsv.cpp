#include "brix/brix.h"
#include "brix/scratch.h"

namespace brix {

std::string LEERVSV(std::string_view name, uint8_t, std::string_view description,
                    std::string_view type, std::string_view defaultValue, std::string_view,
                    std::string_view) {
  auto& v = detail::scratchVSV();
  v.clear();
  // Variable names are found whatever their case, as the report filter finds them.
  const std::string s =
      "SELECT * FROM VSV WHERE UPPER(VSV.IDVARIABLE) = UPPER(" + FNSQLFMT(name) + ")";
  if (v.sql(s).ok() && v.next().ok()) {
    std::string value = v.VALOR.str();
    while (v.next().ok()) {
    }
    return value;
  }
  // Unknown: register it with its default, so that it can be found and changed. A concurrent
  // registration makes this insert fail harmlessly.
  v.clear();
  v.IDVARIABLE = name;
  v.VALOR = defaultValue;
  v.DESCRIPCION = description;
  v.TIPO = type;
  v.insert();
  return std::string(defaultValue);
}

}  // namespace brix
