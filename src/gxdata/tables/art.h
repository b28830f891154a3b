// ART: articles per company and warehouse, with their stock limits.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// ART:RECORD, the fields in row order.
struct ART_Record {
  int32_t CNSART = 0;  // the article's record number, unique over the table
  rt::Text<20> COMPANIA;
  rt::Text<2> BODEGA;
  rt::Text<16> ARTICULO;  // article code
  rt::Text<250> DESCRIPCION;
  rt::Text<80> PRESENTACION;
  rt::Text<1> TIPO;          // "U" single, "C" compound
  rt::Text<4> UPG;           // supply group
  rt::Text<15> MARCA;        // brand
  rt::Text<4> UNIDAD;        // the article's unit, base unit of its commercial units
  double Q_MAXIMO = 0;       // maximum stock
  double Q_MINIMO = 0;       // minimum stock
  double Q_REORDEN = 0;      // reorder quantity
  rt::Text<1> TIPO_REORDEN;  // "R": the reorder quantity is the threshold
  double DIAS_ENTREGA = 0;   // lead time in days
  rt::Date F_ULTTRANS = 0;   // date of the last transaction
  rt::Text<20> IDALTERNA;    // alternate identification
  rt::Text<80> DESCALTERNA;  // alternate description
  rt::Text<20> GRUPOART;     // article group (GRA)
};

const db::TableDecl& ART_decl();

// The record buffer of ART with its table manager and keys.
struct ART_Table : db::TableOf<ART_Record> {
  ART_Table();
  const db::Key& ARTLLAVE;   // (COMPANIA, BODEGA, ARTICULO) unique
  const db::Key& ARTLLAVE0;  // (CNSART) unique; record number
  const db::Key& ARTLLAVE3;  // (COMPANIA, BODEGA, IDALTERNA); by alternate identification
  const db::Key& ARTLLAVE4;  // (COMPANIA, BODEGA, DESCALTERNA); by alternate description
  const db::Key& ARTLLAVE5;  // (COMPANIA, BODEGA, DESCRIPCION); by description
  const db::Key& ARTLLAVE8;  // (COMPANIA, BODEGA, PRESENTACION); by presentation
};

// This thread's buffer and manager, made on first use.
ART_Table& ART();

}  // namespace gxdata
