// WQBS: work table of quotation generation; rows are scratch lines of one user.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// WQBS:RECORD, the fields in row order.
struct WQBS_Record {
  rt::Text<30> USUARIO;  // whose lines
  int32_t LINEA = 0;     // line number
  rt::Text<255> TEXTO1;
  rt::Text<255> TEXTO2;
  double VALOR = 0;
};

const db::TableDecl& WQBS_decl();

// The record buffer of WQBS with its table manager and keys.
struct WQBS_Table : db::TableOf<WQBS_Record> {
  WQBS_Table();
  const db::Key& WQBSLLAVE;  // (USUARIO, LINEA) unique
};

// This thread's buffer and manager, made on first use.
WQBS_Table& WQBS();

}  // namespace gxdata
