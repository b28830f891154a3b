// GRA: article groups (ART:GRUPOART).
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// GRA:RECORD, the fields in row order.
struct GRA_Record {
  rt::Text<20> GRUPOART;  // group code
  rt::Text<60> DESCRIPCION;
};

const db::TableDecl& GRA_decl();

// The record buffer of GRA with its table manager and keys.
struct GRA_Table : db::TableOf<GRA_Record> {
  GRA_Table();
  const db::Key& GRALLAVE;  // (GRUPOART) unique
};

// This thread's buffer and manager, made on first use.
GRA_Table& GRA();

}  // namespace gxdata
