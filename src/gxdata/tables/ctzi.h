// CTZI: quotation items, one per assignment that quotation generation turned into a request.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// CTZI:RECORD, the fields in row order.
struct CTZI_Record {
  rt::Text<40> CNSCTZ;   // the quotation (CTZ:CNSCTZ)
  rt::Text<4> ITEM_CTZ;  // item number, four digits with leading zeros
  rt::Text<16> ARTICULO;
  rt::Text<250> DESCRIPCION;  // the requisition item's description
  rt::Text<4> UNDCIAL;        // commercial unit of the requisition item
  double Q_SOLICITADA = 0;    // quantity requested
  rt::Text<1> ESTADO;         // state; blank when generated
  rt::Text<40> CNSRQU;        // the requisition item it comes from
  rt::Text<4> ITEM_RQU;
  double VALOR = 0;  // unit price quoted; filled when the supplier answers
};

const db::TableDecl& CTZI_decl();

// The record buffer of CTZI with its table manager and keys.
struct CTZI_Table : db::TableOf<CTZI_Record> {
  CTZI_Table();
  const db::Key& CTZILLAVE;   // (CNSCTZ, ITEM_CTZ) unique
  const db::Key& CTZILLAVE1;  // (CNSRQU, ITEM_RQU); items made from one requisition item
};

// This thread's buffer and manager, made on first use.
CTZI_Table& CTZI();

}  // namespace gxdata
