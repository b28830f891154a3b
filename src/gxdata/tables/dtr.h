// DTR: dimension definitions. PORCIA decides where the dimension's values are: non-zero in DTX
// (per company), zero in DTS (general).
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// DTR:RECORD, the fields in row order.
struct DTR_Record {
  rt::Text<20> INDICE;  // dimension index, also its name
  rt::Text<35> NOMBRE;
  uint8_t PORCIA = 0;  // non-zero: values per company
};

const db::TableDecl& DTR_decl();

// The record buffer of DTR with its table manager and keys.
struct DTR_Table : db::TableOf<DTR_Record> {
  DTR_Table();
  const db::Key& DTRLLAVE;  // (INDICE) unique
};

// This thread's buffer and manager, made on first use.
DTR_Table& DTR();

}  // namespace gxdata
