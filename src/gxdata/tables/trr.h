// TRR: the dimensions that a transaction carries, per company and warehouse.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// TRR:RECORD, the fields in row order.
struct TRR_Record {
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<2> TRANS;    // transaction (TRA)
  rt::Text<20> INDICE;  // dimension index (DTR)
};

const db::TableDecl& TRR_decl();

// The record buffer of TRR with its table manager and keys.
struct TRR_Table : db::TableOf<TRR_Record> {
  TRR_Table();
  const db::Key& TRRLLAVE;  // (COMPANIA, TRANS, INDICE, BODEGA) unique
};

// This thread's buffer and manager, made on first use.
TRR_Table& TRR();

}  // namespace gxdata
