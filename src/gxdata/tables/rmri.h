// RMRI: material receipt items; each receives an order item (CNSOCP, ITEM_OC).
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// RMRI:RECORD, the fields in row order.
struct RMRI_Record {
  rt::Text<40> CNSRMR;  // the receipt (RMR:CNSRMR)
  rt::Text<4> ITEM_RMR;
  rt::Text<40> CNSOCP;  // the order received
  rt::Text<4> ITEM_OC;  // the order item received
  rt::Text<16> ARTICULO;
  double Q_RECIBIDA = 0;  // quantity received
};

const db::TableDecl& RMRI_decl();

// The record buffer of RMRI with its table manager and keys.
struct RMRI_Table : db::TableOf<RMRI_Record> {
  RMRI_Table();
  const db::Key& RMRILLAVE;   // (CNSRMR, ITEM_RMR) unique
  const db::Key& RMRILLAVE1;  // (CNSOCP, ITEM_OC); receipts of an order item
};

// This thread's buffer and manager, made on first use.
RMRI_Table& RMRI();

}  // namespace gxdata
