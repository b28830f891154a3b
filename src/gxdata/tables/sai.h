// SAI: inventory balances of an article per warehouse, period (year, month) and dimensions; the
// dimension columns are those of the dimension group PCTO, blank where a balance has none.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// SAI:RECORD, the fields in row order.
struct SAI_Record {
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<20> ARTICULO;  // article code (20 characters, as the stock check takes it)
  rt::Text<4> ANO;        // year, four digits
  rt::Text<2> MES;        // month, two digits with a leading zero
  rt::Text<20> UBICACION;
  rt::Text<20> IDTERCERO;
  rt::Text<20> CCOSTO;
  rt::Text<20> AREA;
  rt::Text<20> DPTO;
  rt::Text<20> GRUPO;
  rt::Text<20> SUBGRUPO;
  rt::Text<20> SECCION;
  rt::Text<20> SUCURSAL;
  rt::Text<20> PROYECTO;
  rt::Text<40> LOTENROINTERNO;
  rt::Text<20> PRODUCTO;
  double Q_INICIAL = 0;  // opening quantity of the period
  double EXIST = 0;      // stock of the period
  double COSTO = 0;
};

const db::TableDecl& SAI_decl();

// The record buffer of SAI with its table manager and keys.
struct SAI_Table : db::TableOf<SAI_Record> {
  SAI_Table();
  const db::Key&
      SAILLAVE;  // (COMPANIA, BODEGA, ARTICULO, ANO, MES, UBICACION, IDTERCERO, CCOSTO, AREA, DPTO,
                 // GRUPO, SUBGRUPO, SECCION, SUCURSAL, PROYECTO, LOTENROINTERNO, PRODUCTO) unique
  const db::Key& SAILLAVE1;  // (BODEGA, ARTICULO, ANO, MES); balances of an article and period
};

// This thread's buffer and manager, made on first use.
SAI_Table& SAI();

}  // namespace gxdata
