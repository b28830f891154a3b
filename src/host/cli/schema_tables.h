// The tables `pavrq db init` creates, in the order they are created.
#pragma once

#include <vector>

#include "db/decl.h"

namespace host {

const std::vector<const db::TableDecl*>& schemaTables();

}  // namespace host
