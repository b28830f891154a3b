// RRU: the process log of the automatic requisition generation. A file table, not an SQL one:
// a plain text file with one record of 1500 characters per line.
#pragma once

#include "db/file_table.h"
#include "runtime/text.h"

namespace gxdata {

// RRU:RECORD.
struct RRU_Record {
  rt::Text<1500> LINEA;
};

// The record buffer of RRU with its file.
struct RRU_Table : RRU_Record, db::FileTable {
  RRU_Table() : RRU_Record(), db::FileTable(LINEA, decltype(LINEA)::width) {}
};

// This thread's buffer and file, made on first use.
RRU_Table& RRU();

}  // namespace gxdata
