// RQUZ: assignments of a requisition item to a supplier, with buyer, route and supply group;
// quotation generation links each one to the quotation item made from it.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// RQUZ:RECORD, the fields in row order.
struct RQUZ_Record {
  rt::Text<40> CNSRQU;     // the requisition
  rt::Text<4> ITEM_RQU;    // the item
  rt::Text<16> ARTICULO;   // the item's article
  rt::Text<20> COMPRADOR;  // buyer, copied from the item
  rt::Text<4> UPG;         // supply group of the assignment
  rt::Text<3> VIA;         // route of the assignment
  rt::Text<1> TIPO_REQ;    // copy of RQU:TIPO_REQ
  rt::Text<20> IDTERCERO;  // supplier (PRO)
  rt::Text<40> CNSCTZ;     // quotation made from it (CTZ); blank while none exists
  rt::Text<4> ITEM_CTZ;    // item of that quotation
  rt::Text<16> NRO_RQU;    // requisition number; a classification field, not filled by assignment
  rt::Date F_ASIGNA = 0;   // date of the assignment; not filled by this module
  double Q_ASIGNADA = 0;   // quantity assigned; not filled by this module
  rt::Text<255> OBSERVACIONES;
};

const db::TableDecl& RQUZ_decl();

// The record buffer of RQUZ with its table manager and keys.
struct RQUZ_Table : db::TableOf<RQUZ_Record> {
  RQUZ_Table();
  const db::Key& RQUZLLAVE;  // (CNSRQU, ITEM_RQU, ARTICULO, IDTERCERO) unique; one row per supplier
  const db::Key& RQUZLLAVE1;  // (IDTERCERO); assignments of one supplier
};

// This thread's buffer and manager, made on first use.
RQUZ_Table& RQUZ();

}  // namespace gxdata
