// GCSP: the prefixes of consecutive numbers ("RQU", "CTZ"...).
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// GCSP:RECORD, the fields in row order.
struct GCSP_Record {
  rt::Text<40> PREFIJO;
  rt::Text<60> DESCRIPCION;
};

const db::TableDecl& GCSP_decl();

// The record buffer of GCSP with its table manager and keys.
struct GCSP_Table : db::TableOf<GCSP_Record> {
  GCSP_Table();
  const db::Key& GCSPLLAVE;  // (PREFIJO) unique
};

// This thread's buffer and manager, made on first use.
GCSP_Table& GCSP();

}  // namespace gxdata
