// KDER: the rights on a procedure, for a whole group or for one user.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/text.h"

namespace keoserv {

// KDER:RECORD, the fields in row order. A row names either a group (USUARIO blank) or one user
// (GRUPO blank); a user's own row wins over the row of the user's group. APLICACION and
// PROCESO are stored upper-cased, because the callers spell procedure names in mixed case.
struct KDER_Record {
  rt::Text<12> APLICACION;
  rt::Text<25> PROCESO;
  rt::Text<4> GRUPO;
  rt::Text<30> USUARIO;
  uint8_t A_ADI = 0;      // add
  uint8_t A_MOD = 0;      // modify
  uint8_t A_BOR = 0;      // delete
  uint8_t A_VERONLY = 0;  // view only
};

const db::TableDecl& KDER_decl();

struct KDER_Table : db::TableOf<KDER_Record> {
  KDER_Table();
  const db::Key& KDERLLAVE;   // (APLICACION, PROCESO, GRUPO, USUARIO) unique
  const db::Key& KDERLLAVE1;  // (USUARIO, APLICACION, PROCESO); the rows of one user
};

// This thread's buffer and manager, made on first use.
KDER_Table& KDER();

}  // namespace keoserv
