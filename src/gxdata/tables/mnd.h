// MND: currencies.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// MND:RECORD, the fields in row order.
struct MND_Record {
  rt::Text<5> MONEDA;  // currency code
  rt::Text<60> DESCRIPCION;
};

const db::TableDecl& MND_decl();

// The record buffer of MND with its table manager and keys.
struct MND_Table : db::TableOf<MND_Record> {
  MND_Table();
  const db::Key& MNDLLAVE;  // (MONEDA) unique
};

// This thread's buffer and manager, made on first use.
MND_Table& MND();

}  // namespace gxdata
