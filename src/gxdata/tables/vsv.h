// VSV: system variables ("RQUI:Imp_Unidad", "Sys:FormatFecha", "Rpt:Logo"...).
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// VSV:RECORD, the fields in row order.
struct VSV_Record {
  rt::Text<40> IDVARIABLE;  // variable name
  rt::Text<255> VALOR;      // its value, as text
  rt::Text<100> DESCRIPCION;
  rt::Text<20> TIPO;  // "Alfanumerica"...
};

const db::TableDecl& VSV_decl();

// The record buffer of VSV with its table manager and keys.
struct VSV_Table : db::TableOf<VSV_Record> {
  VSV_Table();
  const db::Key& VSVLLAVE;  // (IDVARIABLE) unique
};

// This thread's buffer and manager, made on first use.
VSV_Table& VSV();

}  // namespace gxdata
