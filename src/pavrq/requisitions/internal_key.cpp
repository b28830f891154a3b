#include "pavrq/requisitions/internal_key.h"

#include <cstdio>
#include <string>

#include "gxdata/globals.h"
#include "gxdata/tables.h"

namespace pavrq {

namespace {

// How many later hundredths are tried before giving up (ten seconds' worth).
constexpr rt::Time kTries = 1000;

// Whether a requisition holds `key`; a read that fails counts as free, and the insert that
// follows then says what is wrong.
bool held(const rt::Text<40>& key) {
  gxdata::RQU_Table probe;
  probe.CNSRQU = key;
  return probe.get(probe.RQULLAVE0).ok();
}

}  // namespace

rt::Text<40> requisitionKey(std::string_view suffix, rt::Date day, rt::Time at) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%ld", rt::yearOf(day), rt::monthOf(day),
                rt::dayOf(day), static_cast<long>(at));
  std::string key;
  key += GLO::CIAUSR.clipped();
  key += GLO::IDSEDE.clipped();
  key += GLO::BODEGA.clipped();
  key += stamp;
  key += suffix;
  return rt::Text<40>(key);  // the text cuts what does not fit
}

rt::Text<40> requisitionKey(std::string_view suffix) {
  return requisitionKey(suffix, rt::today(), rt::clockNow());
}

rt::Text<40> freeRequisitionKey(std::string_view suffix, rt::Date day, rt::Time at) {
  rt::Text<40> key = requisitionKey(suffix, day, at);
  rt::Time t = at;
  while (held(key)) {
    // A later hundredth the cut leaves out gives the same key again: no need to read it.
    rt::Text<40> next = key;
    while (next == key && t < at + kTries) next = requisitionKey(suffix, day, ++t);
    if (next == key) break;  // no room left for the clock, or nothing free this close
    key = next;
  }
  return key;
}

}  // namespace pavrq
