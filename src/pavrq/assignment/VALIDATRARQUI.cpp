// VALIDATRARQUI: how far the items of a requisition are in their processing. The assignment
// lists call it for every requisition they show, so it reads only up to the first item that
// fails the test.
//
// It reads through a buffer of its own: the caller's RQUI buffer (the highlighted item of a
// list) stays as it was.
#include <string>

#include "gxdata/tables.h"
#include "pavrq/assignment/assignment_windows.h"
#include "runtime/text.h"

namespace pavrq {

namespace {

enum class Op { Greater, Equal, GreaterOrEqual, Unknown };

Op parseOp(std::string_view op) {
  const std::string o = rt::upper(rt::clip(op));
  if (o == ">") return Op::Greater;
  if (o == "=") return Op::Equal;
  if (o == ">=") return Op::GreaterOrEqual;
  return Op::Unknown;
}

// States are one-character texts compared as texts, trailing blanks aside: a blank is below "1".
bool passes(std::string_view state, std::string_view value, Op op) {
  const int c = rt::clip(state).compare(rt::clip(value));
  switch (op) {
    case Op::Greater:
      return c > 0;
    case Op::Equal:
      return c == 0;
    case Op::GreaterOrEqual:
      return c >= 0;
    case Op::Unknown:
      break;
  }
  return false;
}

gxdata::RQUI_Table& checkBuffer() {
  thread_local gxdata::RQUI_Table items;
  return items;
}

}  // namespace

uint8_t VALIDATRARQUI(std::string_view requisition, std::string_view value, std::string_view op,
                      std::string_view mode) {
  const Op test = parseOp(op);
  const bool counting = rt::upper(rt::clip(mode)) == "C";
  gxdata::RQUI_Table& RQUI = checkBuffer();
  RQUI.clear();
  RQUI.CNSRQU = requisition;
  int passed = 0;
  bool failed = false;
  if (RQUI.set(RQUI.RQUILLAVE, 1).ok()) {
    while (RQUI.next().ok() && RQUI.CNSRQU == rt::clip(requisition)) {
      if (!passes(RQUI.TRAMITE.view(), value, test)) {
        failed = true;
        break;
      }
      ++passed;
    }
  }
  if (counting) return static_cast<uint8_t>(passed > 255 ? 255 : passed);
  return failed ? 1 : 0;
}

}  // namespace pavrq
