// UNI: unit names per company and warehouse.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// UNI:RECORD, the fields in row order.
struct UNI_Record {
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<4> UNIDAD;
  rt::Text<60> NOMBRE;  // unit name
};

const db::TableDecl& UNI_decl();

// The record buffer of UNI with its table manager and keys.
struct UNI_Table : db::TableOf<UNI_Record> {
  UNI_Table();
  const db::Key& UNILLAVE;  // (COMPANIA, BODEGA, UNIDAD) unique
};

// This thread's buffer and manager, made on first use.
UNI_Table& UNI();

}  // namespace gxdata
