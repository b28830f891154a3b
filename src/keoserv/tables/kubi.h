// KUBI: where each user may work: company, site and warehouse.
#pragma once

#include "db/decl.h"
#include "db/table.h"
#include "runtime/text.h"

namespace keoserv {

// KUBI:RECORD, the fields in row order.
struct KUBI_Record {
  rt::Text<30> USUARIO;
  rt::Text<20> COMPANIA;
  rt::Text<20> IDSEDE;
  rt::Text<2> BODEGA;
};

const db::TableDecl& KUBI_decl();

struct KUBI_Table : db::TableOf<KUBI_Record> {
  KUBI_Table();
  const db::Key& KUBILLAVE;  // (USUARIO, COMPANIA, IDSEDE, BODEGA) unique
};

// This thread's buffer and manager, made on first use.
KUBI_Table& KUBI();

}  // namespace keoserv
