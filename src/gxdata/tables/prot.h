// PROT: contacts of a supplier.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// PROT:RECORD, the fields in row order.
struct PROT_Record {
  int32_t CNSPROT = 0;      // record number
  rt::Text<20> IDTERCERO;   // the supplier (PRO)
  rt::Text<20> IDCONTACTO;  // contact code within the supplier
  rt::Text<160> NOMBRE;
  rt::Text<30> DIRECCION;
  rt::Text<35> TELEFONO;
  rt::Text<1> SEXO;
  rt::Text<100> EMAIL;
};

const db::TableDecl& PROT_decl();

// The record buffer of PROT with its table manager and keys.
struct PROT_Table : db::TableOf<PROT_Record> {
  PROT_Table();
  const db::Key& PROTLLAVE1;  // (IDTERCERO, IDCONTACTO) unique
};

// This thread's buffer and manager, made on first use.
PROT_Table& PROT();

}  // namespace gxdata
