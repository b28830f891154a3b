// Every table of the application's shared data: the record buffers, managers and keys, one set
// per thread (`auto& RQU = gxdata::RQU();`), and the list of declarations the schema is made from.
#pragma once

#include <vector>

#include "db/decl.h"
#include "db/table.h"
#include "gxdata/tables/art.h"
#include "gxdata/tables/ctz.h"
#include "gxdata/tables/ctzi.h"
#include "gxdata/tables/dtr.h"
#include "gxdata/tables/dts.h"
#include "gxdata/tables/dtup.h"
#include "gxdata/tables/dtx.h"
#include "gxdata/tables/fun.h"
#include "gxdata/tables/gcsp.h"
#include "gxdata/tables/gcss.h"
#include "gxdata/tables/gra.h"
#include "gxdata/tables/gsa.h"
#include "gxdata/tables/gsap.h"
#include "gxdata/tables/maq.h"
#include "gxdata/tables/mnd.h"
#include "gxdata/tables/ocp.h"
#include "gxdata/tables/ocpi.h"
#include "gxdata/tables/pro.h"
#include "gxdata/tables/prot.h"
#include "gxdata/tables/rmr.h"
#include "gxdata/tables/rmri.h"
#include "gxdata/tables/rqu.h"
#include "gxdata/tables/rqug.h"
#include "gxdata/tables/rqui.h"
#include "gxdata/tables/rquz.h"
#include "gxdata/tables/rru.h"
#include "gxdata/tables/sai.h"
#include "gxdata/tables/tra.h"
#include "gxdata/tables/trc.h"
#include "gxdata/tables/trr.h"
#include "gxdata/tables/unc.h"
#include "gxdata/tables/uni.h"
#include "gxdata/tables/vco.h"
#include "gxdata/tables/via.h"
#include "gxdata/tables/vsv.h"
#include "gxdata/tables/wdum.h"
#include "gxdata/tables/wqbs.h"

namespace gxdata {

// The declarations of every SQL table (RRU, a file table, is not among them), for
// db::createSchema and for code that walks all tables.
const std::vector<const db::TableDecl*>& allTables();

// This thread's managers of the tables of allTables(), in the same order; they are made now if
// they did not exist yet. INIT hands each of them the error object.
std::vector<db::Table*> tablesOfThisThread();

}  // namespace gxdata
