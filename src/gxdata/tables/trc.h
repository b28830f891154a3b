// TRC: dimension settings per company.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// TRC:RECORD, the fields in row order.
struct TRC_Record {
  rt::Text<20> COMPANIA;
  rt::Text<20> INDICE;    // dimension index (DTR)
  rt::Text<1> JERARQUIA;  // "1": values of this dimension decide other dimensions (DTUP)
};

const db::TableDecl& TRC_decl();

// The record buffer of TRC with its table manager and keys.
struct TRC_Table : db::TableOf<TRC_Record> {
  TRC_Table();
  const db::Key& TRCLLAVE;  // (COMPANIA, INDICE) unique
};

// This thread's buffer and manager, made on first use.
TRC_Table& TRC();

}  // namespace gxdata
