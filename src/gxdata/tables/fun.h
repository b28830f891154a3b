// FUN: employees (requesters and buyers). The later name column prints first, so a name reads
// "NOMBRES APELLIDOS".
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// FUN:RECORD, the fields in row order.
struct FUN_Record {
  rt::Text<20> IDFUNCIONARIO;  // employee code
  rt::Text<60> APELLIDOS;      // surnames
  rt::Text<60> NOMBRES;        // given names
  rt::Text<20> CATEGORIA;      // "COMPRADOR" for buyers
  rt::Text<20> COMPANIA;
};

const db::TableDecl& FUN_decl();

// The record buffer of FUN with its table manager and keys.
struct FUN_Table : db::TableOf<FUN_Record> {
  FUN_Table();
  const db::Key& FUNLLAVE;   // (IDFUNCIONARIO) unique
  const db::Key& FUNLLAVE1;  // (CATEGORIA, APELLIDOS); employees of one category
};

// This thread's buffer and manager, made on first use.
FUN_Table& FUN();

}  // namespace gxdata
