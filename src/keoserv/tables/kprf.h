// KPRF: the flag of a procedure that turns its control restrictions on.
#pragma once

#include "db/decl.h"
#include "db/table.h"
#include "runtime/text.h"

namespace keoserv {

// KPRF:RECORD, the fields in row order. APLICACION and PROCESO are stored upper-cased.
struct KPRF_Record {
  rt::Text<12> APLICACION;
  rt::Text<25> PROCESO;
  rt::Text<1> FLAG;  // "1" = the restrictions of KRES apply to the procedure
};

const db::TableDecl& KPRF_decl();

struct KPRF_Table : db::TableOf<KPRF_Record> {
  KPRF_Table();
  const db::Key& KPRFLLAVE;  // (APLICACION, PROCESO) unique
};

// This thread's buffer and manager, made on first use.
KPRF_Table& KPRF();

}  // namespace keoserv
