// VIA: routes, the means of transport of a purchase.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// VIA:RECORD, the fields in row order.
struct VIA_Record {
  rt::Text<3> VIA;  // route code
  rt::Text<60> DESCRIPCION;
};

const db::TableDecl& VIA_decl();

// The record buffer of VIA with its table manager and keys.
struct VIA_Table : db::TableOf<VIA_Record> {
  VIA_Table();
  const db::Key& VIALLAVE;  // (VIA) unique
};

// This thread's buffer and manager, made on first use.
VIA_Table& VIA();

}  // namespace gxdata
