// RQU: requisition headers, one row per requisition. Items (RQUI) and assignments (RQUZ) point
// to a requisition by its internal key CNSRQU, which is made once at creation and never changes.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// RQU:RECORD, the fields in row order.
struct RQU_Record {
  rt::Text<40> CNSRQU;  // internal key: company, site, warehouse, date, clock, suffix
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;            // warehouse
  rt::Text<16> NRO_RQU;          // number shown to users; blank until the insert completes
  rt::Text<1> TIPO_REQ;          // "A" fixed asset, "S" stock
  rt::Text<1> CARGOD;            // "1": direct charge, the purchase order without quotations
  rt::Date F_SOLICITUD = 0;      // date of the request
  rt::Date F_REQUERIDA = 0;      // date by which the purchase is expected
  rt::Date F_COMPRAS = 0;        // date purchasing assigned it
  rt::Text<30> USUARIO;          // requester, an employee code of FUN
  int16_t NRO_COTIZ = 0;         // quotations required
  rt::Text<1> ESTADO;            // "1" registered, "2" assigned, "X" annulled
  rt::Text<1000> OBSERVACIONES;  // notes, several lines
};

const db::TableDecl& RQU_decl();

// The record buffer of RQU with its table manager and keys.
struct RQU_Table : db::TableOf<RQU_Record> {
  RQU_Table();
  const db::Key& RQULLAVE0;  // (CNSRQU) unique
  const db::Key& RQULLAVE;   // (COMPANIA, BODEGA, NRO_RQU); number order
  const db::Key& RQULLAVE1;  // (COMPANIA, BODEGA, ESTADO, NRO_RQU); state order, then number
};

// This thread's buffer and manager, made on first use.
RQU_Table& RQU();

}  // namespace gxdata
