// RRU: the process log of the automatic requisition generation. A file table, not an SQL one:
// a plain text file with one record of 1500 characters per line.
#pragma once

#include <string>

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

// The name of this thread's log file: "RRU-<n>.txt" in a folder of this process's own, made on
// first use in the system's temporary folder (TMPDIR) and readable by its user only, so no
// other user can put a file or a link where the log is written. Empty when the folder cannot
// be made. The files stay after the process ends, for whoever opens them later.
const std::string& RRU_fileName();

}  // namespace gxdata
