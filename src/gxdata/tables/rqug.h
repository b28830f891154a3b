// RQUG: why a generated requisition item was asked for: the figures the automatic generation
// judged the article by, one row per item it wrote.
#pragma once

#include "db/decl.h"
#include "db/table.h"
#include "runtime/text.h"

namespace gxdata {

// RQUG:RECORD, the fields in row order.
struct RQUG_Record {
  rt::Text<40> CNSRQU;       // the requisition (RQU:CNSRQU)
  rt::Text<4> ITEM_RQU;      // the item (RQUI:ITEM_RQU)
  rt::Text<16> ARTICULO;     // the article
  rt::Text<4> ANO;           // stock period: year
  rt::Text<2> MES;           // stock period: month
  double EXIST = 0;          // stock on hand in the period
  double Q_ORDENADA = 0;     // on purchase orders, not yet received
  double Q_REQUISICION = 0;  // on open requisitions, not yet ordered
  double Q_DISPONIBLE = 0;   // on hand plus both quantities on order
  rt::Text<1> TIPO_REORDEN;  // "R": the threshold came from the reorder level
  double UMBRAL = 0;         // the threshold (minimum or reorder level, rounded)
  double Q_MAXIMO = 0;       // the maximum stock
  double Q_SOLICITADA = 0;   // what was asked for: maximum less available
};

const db::TableDecl& RQUG_decl();

// The record buffer of RQUG with its table manager and keys.
struct RQUG_Table : db::TableOf<RQUG_Record> {
  RQUG_Table();
  const db::Key& RQUGLLAVE;  // (CNSRQU, ITEM_RQU) unique
};

// This thread's buffer and manager, made on first use.
RQUG_Table& RQUG();

}  // namespace gxdata
