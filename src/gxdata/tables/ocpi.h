// OCPI: purchase-order items; each may come from a quotation item (CNSCTZ, ITEM_CTZ).
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// OCPI:RECORD, the fields in row order.
struct OCPI_Record {
  rt::Text<40> CNSOCP;  // the order (OCP:CNSOCP)
  rt::Text<4> ITEM_OC;
  rt::Text<16> ARTICULO;
  double Q_ORDENADA = 0;  // quantity ordered
  double Q_RECIBIDA = 0;  // quantity received
  rt::Text<40> CNSCTZ;    // the quotation it comes from
  rt::Text<4> ITEM_CTZ;   // the quotation item it comes from
};

const db::TableDecl& OCPI_decl();

// The record buffer of OCPI with its table manager and keys.
struct OCPI_Table : db::TableOf<OCPI_Record> {
  OCPI_Table();
  const db::Key& OCPILLAVE;   // (CNSOCP, ITEM_OC) unique
  const db::Key& OCPILLAVE1;  // (CNSCTZ, ITEM_CTZ); order items of a quotation item
};

// This thread's buffer and manager, made on first use.
OCPI_Table& OCPI();

}  // namespace gxdata
