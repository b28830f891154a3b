// DTUP: dimension hierarchy: a value of a parent dimension decides the value of a child one.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// DTUP:RECORD, the fields in row order.
struct DTUP_Record {
  rt::Text<20> COMPANIA;
  rt::Text<20> INDICEPAPA;  // parent dimension index
  rt::Text<20> CODIGOPAPA;  // parent value code
  rt::Text<20> INDICEHIJO;  // child dimension index
  rt::Text<20> CODIGOHIJO;  // child value code
};

const db::TableDecl& DTUP_decl();

// The record buffer of DTUP with its table manager and keys.
struct DTUP_Table : db::TableOf<DTUP_Record> {
  DTUP_Table();
  const db::Key& DTUPLLAVE;  // (COMPANIA, INDICEPAPA, CODIGOPAPA, INDICEHIJO, CODIGOHIJO) unique
};

// This thread's buffer and manager, made on first use.
DTUP_Table& DTUP();

}  // namespace gxdata
