// Where a user may work (company, site, warehouse, from the system services' KUBI), with the
// names the screens show for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/status.h"

namespace host {

struct Workplace {
  std::string company, site, warehouse;
  std::string label;  // "C01 Industrias del Valle S.A. / S01 / 01 Bodega Central"
};

// The user's workplaces in key order into `out` (empty when there are none).
db::Status workplacesOf(std::string_view user, std::vector<Workplace>& out);

// The company's name: [Empresas] of PAVRQ.INI, else the demo company's, else the code itself.
std::string companyName(std::string_view company);
// The demo's warehouse names; "" for any other warehouse.
std::string warehouseName(std::string_view company, std::string_view warehouse);

}  // namespace host
