// PRO: suppliers and other third parties.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// PRO:RECORD, the fields in row order.
struct PRO_Record {
  int32_t CNSPRO = 0;         // record number, unique over the table
  rt::Text<20> IDTERCERO;     // supplier code
  rt::Text<200> RAZONSOCIAL;  // name
  rt::Text<20> NIT;           // tax identification
  rt::Text<160> DIRECCION;    // address
  rt::Text<35> TELEFONOS;
};

const db::TableDecl& PRO_decl();

// The record buffer of PRO with its table manager and keys.
struct PRO_Table : db::TableOf<PRO_Record> {
  PRO_Table();
  const db::Key& PROLLAVE;   // (IDTERCERO) unique
  const db::Key& PROLLAVE1;  // (RAZONSOCIAL); by name
  const db::Key& PROLLAVE0;  // (CNSPRO) unique; record number
};

// This thread's buffer and manager, made on first use.
PRO_Table& PRO();

}  // namespace gxdata
