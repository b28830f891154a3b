// KRES: the restriction of one control of a procedure for one group.
#pragma once

#include "db/decl.h"
#include "db/table.h"
#include "runtime/text.h"

namespace keoserv {

// KRES:RECORD, the fields in row order. APLICACION, PROCESO and USO are stored upper-cased.
struct KRES_Record {
  rt::Text<12> APLICACION;
  rt::Text<25> PROCESO;
  rt::Text<41> USO;  // use label of the control, "?Button5"
  rt::Text<4> GRUPO;
  // "1D" (or "1d") disabled, "1" with any other second character hidden, "2" with a second
  // character disabled when the window changes a record; blank = no restriction.
  rt::Text<2> CODIGO;
};

const db::TableDecl& KRES_decl();

struct KRES_Table : db::TableOf<KRES_Record> {
  KRES_Table();
  const db::Key& KRESLLAVE;  // (APLICACION, PROCESO, USO, GRUPO) unique
};

// This thread's buffer and manager, made on first use.
KRES_Table& KRES();

}  // namespace keoserv
