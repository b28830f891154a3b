// TRA: transactions per company; requisitions use the one named in VCO:TRANS_RQU.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// TRA:RECORD, the fields in row order.
struct TRA_Record {
  rt::Text<20> COMPANIA;
  rt::Text<2> TRANS;  // transaction code
  rt::Text<60> DESCRIPCION;
};

const db::TableDecl& TRA_decl();

// The record buffer of TRA with its table manager and keys.
struct TRA_Table : db::TableOf<TRA_Record> {
  TRA_Table();
  const db::Key& TRALLAVE;  // (COMPANIA, TRANS) unique
};

// This thread's buffer and manager, made on first use.
TRA_Table& TRA();

}  // namespace gxdata
