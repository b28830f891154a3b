// GCSS: consecutive counters, one per company and prefix. The next number is ULTIMO + 1, written
// by one atomic UPDATE so that two sessions never get the same number.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// GCSS:RECORD, the fields in row order.
struct GCSS_Record {
  rt::Text<20> COMPANIA;
  rt::Text<40> PREFIJO;  // prefix (GCSP)
  int32_t ULTIMO = 0;    // last number given; 0 before the first
  int16_t LONGITUD = 0;  // digits of a number, zero-padded; 0 for no padding
};

const db::TableDecl& GCSS_decl();

// The record buffer of GCSS with its table manager and keys.
struct GCSS_Table : db::TableOf<GCSS_Record> {
  GCSS_Table();
  const db::Key& GCSSLLAVE;  // (COMPANIA, PREFIJO) unique
};

// This thread's buffer and manager, made on first use.
GCSS_Table& GCSS();

}  // namespace gxdata
