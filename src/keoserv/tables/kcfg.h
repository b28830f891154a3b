// KCFG: the screen setting of one field of a table for one group: its caption and flags.
#pragma once

#include "db/decl.h"
#include "db/table.h"
#include "runtime/text.h"

namespace keoserv {

// KCFG:RECORD, the fields in row order. PREFIJO and USO are stored upper-cased.
struct KCFG_Record {
  rt::Text<41> PREFIJO;  // "RQU"
  rt::Text<41> USO;      // use label of the field, "?RQU:BODEGA"
  rt::Text<4> GRUPO;     // blank = the blank group
  // Characters 1-20 the caption (blank = keep the form's own), 21 disabled, 22 not required,
  // 23 required, 24 hidden, 25 disabled when changing a record; each flag is "1" when set.
  rt::Text<25> SETTING;
};

const db::TableDecl& KCFG_decl();

struct KCFG_Table : db::TableOf<KCFG_Record> {
  KCFG_Table();
  const db::Key& KCFGLLAVE;  // (PREFIJO, USO, GRUPO) unique
};

// This thread's buffer and manager, made on first use.
KCFG_Table& KCFG();

}  // namespace keoserv
