// UNC: the commercial units of a base unit, per company and warehouse.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// UNC:RECORD, the fields in row order.
struct UNC_Record {
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<4> UNIDAD;        // base unit (ART:UNIDAD)
  rt::Text<4> UNDCIAL;       // commercial unit
  rt::Text<60> DESCRIPCION;  // description of the commercial unit
  double FACTOR = 0;         // base units in one commercial unit
};

const db::TableDecl& UNC_decl();

// The record buffer of UNC with its table manager and keys.
struct UNC_Table : db::TableOf<UNC_Record> {
  UNC_Table();
  const db::Key& UNCLLAVE;  // (COMPANIA, BODEGA, UNIDAD, UNDCIAL) unique
};

// This thread's buffer and manager, made on first use.
UNC_Table& UNC();

}  // namespace gxdata
