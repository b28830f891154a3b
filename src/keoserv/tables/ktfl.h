// KTFL: the screen-setting flags of a table, by table prefix.
#pragma once

#include "db/decl.h"
#include "db/table.h"
#include "runtime/text.h"

namespace keoserv {

// KTFL:RECORD, the fields in row order. PREFIJO is stored upper-cased.
struct KTFL_Record {
  rt::Text<41> PREFIJO;  // "RQU"
  // Characters 19 to 21 are read: 19 "1" = the field settings apply; 20 "0" or blank = those of
  // the blank group, whatever the user's group; 21 "1" = the table's forms close at once.
  rt::Text<25> FLAGS;
};

const db::TableDecl& KTFL_decl();

struct KTFL_Table : db::TableOf<KTFL_Record> {
  KTFL_Table();
  const db::Key& KTFLLLAVE;  // (PREFIJO) unique
};

// This thread's buffer and manager, made on first use.
KTFL_Table& KTFL();

}  // namespace keoserv
