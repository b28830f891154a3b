// RQUI: requisition items, one row per requested article (or machine, for a fixed-asset
// requisition), numbered "0001", "0002"... within the requisition.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// RQUI:RECORD, the fields in row order.
struct RQUI_Record {
  rt::Text<40> CNSRQU;    // the requisition (RQU:CNSRQU)
  rt::Text<4> ITEM_RQU;   // item number, four digits with leading zeros
  rt::Text<16> ARTICULO;  // article (ART) or machine (MAQ)
  rt::Text<250> DESCRIPCION;
  rt::Text<4> UPG;          // supply group (GSA)
  rt::Text<20> COMPRADOR;   // authorised buyer, an employee code of FUN
  rt::Text<3> VIA;          // route (VIA)
  double Q_SOLICITADA = 0;  // quantity requested, in commercial units
  double Q_ORDENADA = 0;    // quantity ordered by purchasing
  double Q_BODEGA = 0;      // quantity in warehouse units
  rt::Text<4> UNDCIAL;      // commercial unit (UNC)
  rt::Text<1> TRAMITE;      // processing state: blank new, "1" not assigned, "2" assigned
  rt::Text<255> OBSERVACIONES;
  rt::Text<20> AREA;
  rt::Text<20> DPTO;
  rt::Text<20> CCOSTO;
  rt::Text<20> PROYECTO;
  rt::Text<20> SECCION;
  rt::Text<20> SUCURSAL;
  rt::Text<20> UBICACION;
  rt::Text<20> GRUPO;
  rt::Text<20> SUBGRUPO;
  rt::Text<20> PRODUCTO;
  rt::Text<20> IDTERCERO;       // business partner; handed to the stock check as PCTO:IDTERCERO
  rt::Text<40> LOTENROINTERNO;  // internal lot number; kept, not used by purchasing
  double VALOR = 0;             // estimated value; kept, not used by purchasing
};

const db::TableDecl& RQUI_decl();

// The record buffer of RQUI with its table manager and keys.
struct RQUI_Table : db::TableOf<RQUI_Record> {
  RQUI_Table();
  const db::Key& RQUILLAVE;   // (CNSRQU, ITEM_RQU) unique
  const db::Key& RQUILLAVE1;  // (ARTICULO); items of one article
};

// This thread's buffer and manager, made on first use.
RQUI_Table& RQUI();

}  // namespace gxdata
