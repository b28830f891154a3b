#include "pavrq/requisitions/internal_key.h"

#include <cstdio>
#include <string>

#include "gxdata/globals.h"
#include "runtime/date.h"

namespace pavrq {

rt::Text<40> requisitionKey(std::string_view suffix) {
  const rt::Date day = rt::today();
  const rt::Time now = rt::clockNow();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%d", rt::yearOf(day), rt::monthOf(day),
                rt::dayOf(day), static_cast<int>(now));
  std::string key;
  key += GLO::CIAUSR.clipped();
  key += GLO::IDSEDE.clipped();
  key += GLO::BODEGA.clipped();
  key += stamp;
  key += suffix;
  return rt::Text<40>(key);  // the text cuts what does not fit
}

}  // namespace pavrq
