/*
 * Reads a user's workplaces from KUBI by positioning on the user in key order and walking forward
 * until the user changes, and gives each one the label that screens show. The labels rest on
 * companyName and warehouseName, which know settings or demo constants. The KUBI buffer is
 * obtained by reference, so a call replaces the row it held.
 */
#include "host/common/workplaces.h"

#include "host/common/host_settings.h"
#include "host/demo/demo_data.h"
#include "keoserv/tables/kubi.h"
#include "runtime/text.h"

namespace host {

namespace {

std::string labelOf(const Workplace& w) {
  std::string label = w.company;
  // companyName falls back to the code itself, so this test keeps a label from reading "C01 C01".
  if (const std::string name = companyName(w.company); name != w.company) label += " " + name;
  label += " / " + w.site + " / " + w.warehouse;
  if (const std::string name = warehouseName(w.company, w.warehouse); !name.empty())
    label += " " + name;
  return label;
}

}  // namespace

db::Status workplacesOf(std::string_view user, std::vector<Workplace>& out) {
  out.clear();
  auto& KUBI = keoserv::KUBI();
  KUBI.clear();
  KUBI.USUARIO = rt::clip(user);
  const std::string wanted(KUBI.USUARIO.clipped());
  if (db::Status st = KUBI.set(KUBI.KUBILLAVE, 1); !st.ok()) return st;
  for (;;) {
    const db::Status st = KUBI.next();
    if (st.code() == db::Code::EndOfData) break;
    if (!st.ok()) return st;
    // The walk runs on into the next user's rows, so the first different user ends it.
    if (KUBI.USUARIO.clipped() != wanted) break;
    Workplace w{std::string(KUBI.COMPANIA.clipped()), std::string(KUBI.IDSEDE.clipped()),
                std::string(KUBI.BODEGA.clipped()), ""};
    w.label = labelOf(w);
    out.push_back(std::move(w));
  }
  return {};
}

std::string companyName(std::string_view company) {
  if (std::string name = companyNameSetting(company); !name.empty()) return name;
  if (company == kDemoCompany) return std::string(kDemoCompanyName);
  return std::string(company);
}

std::string warehouseName(std::string_view company, std::string_view warehouse) {
  if (company != kDemoCompany) return "";
  for (const DemoWarehouse& w : kDemoWarehouses)
    if (w.code == warehouse) return std::string(w.name);
  return "";
}

}  // namespace host
