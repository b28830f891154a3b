// The tables of the system-services library: users, groups, where users work, rights per
// procedure, table flags, field settings, procedure flags and control restrictions. Each has a
// per-thread buffer and manager like the application's tables (`auto& KDER = keoserv::KDER();`).
#pragma once

#include <vector>

#include "db/decl.h"
#include "keoserv/tables/kcfg.h"
#include "keoserv/tables/kder.h"
#include "keoserv/tables/kgrp.h"
#include "keoserv/tables/kprf.h"
#include "keoserv/tables/kres.h"
#include "keoserv/tables/ktfl.h"
#include "keoserv/tables/kubi.h"
#include "keoserv/tables/kusr.h"

namespace keoserv {

// The declarations of the library's tables, for db::createSchema next to gxdata::allTables().
const std::vector<const db::TableDecl*>& keoservTables();

}  // namespace keoserv
