// VCO: purchasing parameters. The module's row has a blank IDVCO: it is read by clearing the
// buffer and getting by VCOLLAVE.
#pragma once

#include <cstdint>

#include "db/decl.h"
#include "db/table.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace gxdata {

// VCO:RECORD, the fields in row order.
struct VCO_Record {
  rt::Text<4> IDVCO;       // code of the parameters row; blank for the purchasing defaults
  rt::Text<20> COMPRADOR;  // default buyer of new items
  rt::Text<3> VIA;         // default route of new items
  rt::Text<2> TRANS_RQU;   // transaction code of requisitions (TRA), for the dimension rules
};

const db::TableDecl& VCO_decl();

// The record buffer of VCO with its table manager and keys.
struct VCO_Table : db::TableOf<VCO_Record> {
  VCO_Table();
  const db::Key& VCOLLAVE;  // (IDVCO) unique
};

// This thread's buffer and manager, made on first use.
VCO_Table& VCO();

}  // namespace gxdata
