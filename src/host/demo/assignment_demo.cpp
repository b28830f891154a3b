// What the supplier assignment needs to show every path on a fresh demo: a supply group with
// more suppliers than a requisition asks quotations of (FE of Bodega Central: five suppliers),
// a requisition to assign globally (00000010: three items of FE and one of EL, two quotations)
// and one to assign item by item (00000011: items of three groups, three quotations). The
// assignments already quoted are those of requisition 00000001.
#include "gxdata/tables/gsap.h"
#include "host/demo/demo_parts.h"
#include "host/demo/documents.h"

namespace host::demo {

namespace {

struct Ranked {
  const char* group;
  const char* supplier;
  double rank;
};
// After the three of every group, ranked 1 to 3.
constexpr Ranked kMoreSuppliers[] = {
    {"FE", "860001005", 4},
    {"FE", "860001009", 5},
};

}  // namespace

const std::vector<DemoRequisition>& assignmentRequisitions() {
  static const std::vector<DemoRequisition> documents = {
      {.number = "00000010",
       .warehouse = "01",
       .state = "1",
       .kind = "S",
       .directCharge = "",
       .requester = "RSILVA",
       .quotations = 2,
       .daysAgo = 1,
       .at = rt::timeOf(10, 12, 40, 30),
       .requiredInDays = 15,
       .assignedDaysAgo = -1,
       .notes = "Herramienta menor para el taller de mantenimiento y cableado del tablero 3.",
       .items = {{.article = "FE-0001",
                  .quantity = 12,
                  .unit = "UND",
                  .costCentre = "2200",
                  .project = "GEN",
                  .tramite = ""},
                 {.article = "FE-0003",
                  .quantity = 6,
                  .unit = "UND",
                  .costCentre = "2200",
                  .project = "GEN",
                  .tramite = ""},
                 {.article = "FE-0007",
                  .quantity = 30,
                  .unit = "UND",
                  .costCentre = "2200",
                  .project = "GEN",
                  .tramite = ""},
                 {.article = "EL-0002",
                  .quantity = 2,
                  .unit = "ROL",
                  .costCentre = "2200",
                  .project = "GEN",
                  .tramite = ""}}},
      {.number = "00000011",
       .warehouse = "01",
       .state = "1",
       .kind = "S",
       .directCharge = "",
       .requester = "APEREZ",
       .quotations = 3,
       .daysAgo = 0,
       .at = rt::timeOf(8, 5, 15, 0),
       .requiredInDays = 20,
       .assignedDaysAgo = -1,
       .notes = "Reposición para la parada de planta: cada item con su proveedor.",
       .items = {{.article = "SI-0004",
                  .quantity = 25,
                  .unit = "UND",
                  .costCentre = "2100",
                  .project = "GEN",
                  .tramite = ""},
                 {.article = "QU-0005",
                  .quantity = 8,
                  .unit = "LT",
                  .costCentre = "2100",
                  .project = "GEN",
                  .tramite = "",
                  .via = "AER"},
                 {.article = "FE-0010",
                  .quantity = 4,
                  .unit = "GAL",
                  .costCentre = "2100",
                  .project = "GEN",
                  .tramite = ""}}},
  };
  return documents;
}

db::Status loadAssignmentSuppliers(Demo& demo) {
  auto& GSAP = gxdata::GSAP();
  for (const Ranked& r : kMoreSuppliers) {
    GSAP.clear();
    GSAP.COMPANIA = kDemoCompany;
    GSAP.BODEGA = kDemoWarehouses[0].code;
    GSAP.UPG = r.group;
    GSAP.IDTERCERO = r.supplier;
    GSAP.INDICE = r.rank;
    if (db::Status st = ensureRow(GSAP, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

}  // namespace host::demo
