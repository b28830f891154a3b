// KGRP: the user groups.
#pragma once

#include "db/decl.h"
#include "db/table.h"
#include "runtime/text.h"

namespace keoserv {

// KGRP:RECORD, the fields in row order.
struct KGRP_Record {
  rt::Text<4> GRUPO;
  rt::Text<60> DESCRIPCION;
};

const db::TableDecl& KGRP_decl();

struct KGRP_Table : db::TableOf<KGRP_Record> {
  KGRP_Table();
  const db::Key& KGRPLLAVE;  // (GRUPO) unique
};

// This thread's buffer and manager, made on first use.
KGRP_Table& KGRP();

}  // namespace keoserv
