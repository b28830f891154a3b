// WDUM: work table whose buffer receives the rows of aggregate SELECT statements: the first
// result column lands in CAMPO1, the second in CAMPO2 and so on.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// WDUM:RECORD, the fields in row order.
struct WDUM_Record {
  rt::Text<255> CAMPO1;
  rt::Text<255> CAMPO2;
  rt::Text<255> CAMPO3;
  rt::Text<255> CAMPO4;
  double VALOR1 = 0;
  double VALOR2 = 0;
  int32_t LINEA = 0;  // line number, for rows written into the table itself
};

const db::TableDecl& WDUM_decl();

// The record buffer of WDUM with its table manager and keys.
struct WDUM_Table : db::TableOf<WDUM_Record> {
  WDUM_Table();
  const db::Key& WDUMLLAVE;  // (LINEA) unique
};

// This thread's buffer and manager, made on first use.
WDUM_Table& WDUM();

}  // namespace gxdata
