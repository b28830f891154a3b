#include <cstdio>

#include "brix/brix.h"
#include "brix/scratch.h"
#include "gxdata/globals.h"

namespace brix {
namespace {

// Takes the next number of (company, prefix) with one statement, so two sessions never get
// the same one; false when there is no counter.
bool takeNext(std::string_view company, std::string_view prefix, int32_t& number, int16_t& digits) {
  auto& g = detail::scratchGCSS();
  const std::string s =
      "UPDATE GCSS SET ULTIMO = ULTIMO + 1 WHERE GCSS.COMPANIA = " + FNSQLFMT(company) +
      " AND GCSS.PREFIJO = " + FNSQLFMT(prefix) + " RETURNING COMPANIA, PREFIJO, ULTIMO, LONGITUD";
  if (!g.sql(s).ok()) return false;
  if (!g.next().ok()) return false;
  number = g.ULTIMO;
  digits = g.LONGITUD;
  while (g.next().ok()) {
  }
  return true;
}

}  // namespace

rt::Text<16> OGENGCSS(std::string_view prefix, std::string_view, std::string_view) {
  GLO::PREFIJOCNS = prefix;
  const std::string_view p = rt::clip(GLO::PREFIJOCNS.view());
  int32_t number = 0;
  int16_t digits = 0;
  // The company's own counter, else one shared by every company (blank company).
  if (!takeNext(GLO::CIAUSR.clipped(), p, number, digits) && !takeNext("", p, number, digits))
    return {};
  char buf[32];
  if (digits > 0 && digits <= 16)
    std::snprintf(buf, sizeof buf, "%0*d", static_cast<int>(digits), number);
  else
    std::snprintf(buf, sizeof buf, "%d", number);
  return rt::Text<16>(buf);
}

}  // namespace brix
