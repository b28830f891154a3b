// DTX: dimension values per company.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// DTX:RECORD, the fields in row order.
struct DTX_Record {
  rt::Text<20> INDICE;  // dimension index (DTR)
  rt::Text<20> CODIGO;  // value code
  rt::Text<20> COMPANIA;
  rt::Text<60> DESCRIPCION;  // 35 characters are shown
};

const db::TableDecl& DTX_decl();

// The record buffer of DTX with its table manager and keys.
struct DTX_Table : db::TableOf<DTX_Record> {
  DTX_Table();
  const db::Key& DTXLLAVE;  // (INDICE, CODIGO, COMPANIA) unique
};

// This thread's buffer and manager, made on first use.
DTX_Table& DTX();

}  // namespace gxdata
