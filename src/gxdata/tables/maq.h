// MAQ: machines and fixed assets; the items of a fixed-asset requisition name them.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// MAQ:RECORD, the fields in row order.
struct MAQ_Record {
  rt::Text<16> MAQUINA;  // machine code
  rt::Text<250> DESCRIPCION;
  rt::Text<4> UPG;  // supply group
  rt::Text<20> COMPANIA;
};

const db::TableDecl& MAQ_decl();

// The record buffer of MAQ with its table manager and keys.
struct MAQ_Table : db::TableOf<MAQ_Record> {
  MAQ_Table();
  const db::Key& MAQLLAVE;  // (COMPANIA, MAQUINA) unique
};

// This thread's buffer and manager, made on first use.
MAQ_Table& MAQ();

}  // namespace gxdata
