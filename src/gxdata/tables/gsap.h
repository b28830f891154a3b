// GSAP: the suppliers that serve a supply group, each with a ranking.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// GSAP:RECORD, the fields in row order.
struct GSAP_Record {
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<4> UPG;         // supply group (GSA)
  rt::Text<20> IDTERCERO;  // supplier (PRO)
  double INDICE = 0;       // ranking; the lowest index is the best-ranked supplier
};

const db::TableDecl& GSAP_decl();

// The record buffer of GSAP with its table manager and keys.
struct GSAP_Table : db::TableOf<GSAP_Record> {
  GSAP_Table();
  const db::Key& GSAPLLAVE;   // (COMPANIA, BODEGA, UPG, IDTERCERO) unique
  const db::Key& GSAPLLAVE2;  // (COMPANIA, BODEGA, UPG, INDICE); ranking order, ascending
  const db::Key& GSAPLLAVE3;  // (IDTERCERO, COMPANIA, BODEGA, UPG); groups of one supplier
};

// This thread's buffer and manager, made on first use.
GSAP_Table& GSAP();

}  // namespace gxdata
