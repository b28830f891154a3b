// OCP: purchase-order headers, written by the purchase-order module.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// OCP:RECORD, the fields in row order.
struct OCP_Record {
  rt::Text<40> CNSOCP;  // internal key
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<16> NRO_OC;     // order number
  rt::Text<20> IDTERCERO;  // supplier
  rt::Date F_ORDEN = 0;    // date of the order
  rt::Text<1> ESTADO;
};

const db::TableDecl& OCP_decl();

// The record buffer of OCP with its table manager and keys.
struct OCP_Table : db::TableOf<OCP_Record> {
  OCP_Table();
  const db::Key& OCPLLAVE0;  // (CNSOCP) unique
  const db::Key& OCPLLAVE;   // (COMPANIA, BODEGA, NRO_OC); number order
};

// This thread's buffer and manager, made on first use.
OCP_Table& OCP();

}  // namespace gxdata
