// RMR: material receipt headers, written by the receiving module.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// RMR:RECORD, the fields in row order.
struct RMR_Record {
  rt::Text<40> CNSRMR;  // internal key
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<16> RMR;       // receipt number
  rt::Date F_RECIBO = 0;  // date of the receipt
};

const db::TableDecl& RMR_decl();

// The record buffer of RMR with its table manager and keys.
struct RMR_Table : db::TableOf<RMR_Record> {
  RMR_Table();
  const db::Key& RMRLLAVE0;  // (CNSRMR) unique
};

// This thread's buffer and manager, made on first use.
RMR_Table& RMR();

}  // namespace gxdata
