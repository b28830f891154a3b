// GSA: supply groups per company and warehouse.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// GSA:RECORD, the fields in row order.
struct GSA_Record {
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<4> UPG;  // group code (two characters are used)
  rt::Text<60> DESCRIPCION;
  rt::Text<20> COMPRADOR;  // buyer of the group
};

const db::TableDecl& GSA_decl();

// The record buffer of GSA with its table manager and keys.
struct GSA_Table : db::TableOf<GSA_Record> {
  GSA_Table();
  const db::Key& GSALLAVE;  // (COMPANIA, BODEGA, UPG) unique
};

// This thread's buffer and manager, made on first use.
GSA_Table& GSA();

}  // namespace gxdata
