// DTS: general dimension values.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// DTS:RECORD, the fields in row order.
struct DTS_Record {
  rt::Text<20> INDICE;       // dimension index (DTR)
  rt::Text<20> CODIGO;       // value code
  rt::Text<60> DESCRIPCION;  // 35 characters are shown
};

const db::TableDecl& DTS_decl();

// The record buffer of DTS with its table manager and keys.
struct DTS_Table : db::TableOf<DTS_Record> {
  DTS_Table();
  const db::Key& DTSLLAVE;  // (INDICE, CODIGO) unique
};

// This thread's buffer and manager, made on first use.
DTS_Table& DTS();

}  // namespace gxdata
