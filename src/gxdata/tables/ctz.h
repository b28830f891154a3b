// CTZ: quotation headers (requests for quotation); quotation generation writes them, other
// modules of the application complete them.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// CTZ:RECORD, the fields in row order.
struct CTZ_Record {
  rt::Text<40> CNSCTZ;  // internal key; RQUZ:CNSCTZ points to it
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<16> NRO_CTZ;       // quotation number, a consecutive of the prefix "CTZ"
  rt::Text<20> IDTERCERO;     // supplier
  rt::Text<3> VIA;            // route
  rt::Text<20> COMPRADOR;     // buyer
  rt::Date F_COTIZACION = 0;  // date of the quotation
  rt::Date F_VENCE = 0;       // date by which the supplier should answer
  rt::Text<1> ESTADO;         // state; blank when generated
  rt::Text<1> TIPO_REQ;       // kind of requisition of its items
  rt::Text<255> OBSERVACIONES;
};

const db::TableDecl& CTZ_decl();

// The record buffer of CTZ with its table manager and keys.
struct CTZ_Table : db::TableOf<CTZ_Record> {
  CTZ_Table();
  const db::Key& CTZLLAVE0;  // (CNSCTZ) unique
  const db::Key& CTZLLAVE;   // (COMPANIA, BODEGA, NRO_CTZ); number order
};

// This thread's buffer and manager, made on first use.
CTZ_Table& CTZ();

}  // namespace gxdata
