// Cost-allocation dimensions: their definitions, values, the dimensions the requisition
// transaction carries, and the hierarchy by which a cost centre decides its department and area.
#include "gxdata/tables/dtr.h"
#include "gxdata/tables/dts.h"
#include "gxdata/tables/dtup.h"
#include "gxdata/tables/dtx.h"
#include "gxdata/tables/trc.h"
#include "gxdata/tables/trr.h"
#include "host/demo/demo_parts.h"
#include "runtime/text.h"

namespace host::demo {
namespace {

// The indexes are the names the item form gives its dimension fields ("Ccosto", "Depto"...),
// which it compares without regard to case.
constexpr const char* kCostCentre = "CCOSTO";
constexpr const char* kDepartment = "DEPTO";
constexpr const char* kArea = "AREA";
constexpr const char* kProject = "PROYECTO";

// One definition row of DTR. The index is also the key under which the values, the transaction
// rules and the hierarchy refer to the dimension.
struct Dimension {
  const char* index;
  const char* name;
  uint8_t perCompany;  // values in DTX when set, in DTS otherwise
};
// DEPTO alone is per company, so its values stand in kCompanyValues and go to DTX. Changing a flag
// here means moving that dimension's values to the other table as well.
constexpr Dimension kDimensions[] = {
    {kCostCentre, "Centro de Costo", 0},
    {kDepartment, "Departamento", 1},
    {kArea, "Area", 0},
    {kProject, "Proyecto", 0},
};

// Each department must be a DEPTO code of kCompanyValues and each area an AREA code of
// kGeneralValues: writeRules links them without checking that they exist.
constexpr CostCentre kCostCentres[] = {
    {"1100", "Administración y finanzas", "ADMIN", "ADM"},
    {"2100", "Producción", "PROD", "OPE"},
    {"2200", "Mantenimiento", "MANT", "OPE"},
    {"3100", "Ventas y mercadeo", "COMER", "COM"},
    {"4100", "Logística y almacén", "LOGIS", "OPE"},
};

struct Value {
  const char* index;
  const char* code;
  const char* description;
};
constexpr Value kGeneralValues[] = {
    {kArea, "ADM", "Administrativa"},
    {kArea, "OPE", "Operativa"},
    {kArea, "COM", "Comercial"},
    {kProject, "GEN", "Gastos generales (sin proyecto)"},
    {kProject, "P2401", "Ampliación línea de envasado"},
    {kProject, "P2402", "Modernización subestación eléctrica"},
};
constexpr Value kCompanyValues[] = {
    {kDepartment, "ADMIN", "Departamento Administrativo y Financiero"},
    {kDepartment, "PROD", "Departamento de Producción"},
    {kDepartment, "MANT", "Departamento de Mantenimiento"},
    {kDepartment, "COMER", "Departamento Comercial"},
    {kDepartment, "LOGIS", "Departamento de Logística"},
};

db::Status writeDefinitions(Demo& demo) {
  auto& DTR = gxdata::DTR();
  for (const Dimension& d : kDimensions) {
    DTR.clear();
    DTR.INDICE = d.index;
    DTR.NOMBRE = d.name;
    DTR.PORCIA = d.perCompany;
    if (db::Status st = ensureRow(DTR, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

// Cost centres are written from kCostCentres, which also feeds the hierarchy, so they are not
// repeated in kGeneralValues. Both sets end up in DTS, told apart by their index.
db::Status writeValues(Demo& demo) {
  auto& DTS = gxdata::DTS();
  for (const CostCentre& c : kCostCentres) {
    DTS.clear();
    DTS.INDICE = kCostCentre;
    DTS.CODIGO = c.code;
    DTS.DESCRIPCION = c.name;
    if (db::Status st = ensureRow(DTS, demo); !st.ok()) return st;
  }
  for (const Value& v : kGeneralValues) {
    DTS.clear();
    DTS.INDICE = v.index;
    DTS.CODIGO = v.code;
    DTS.DESCRIPCION = v.description;
    if (db::Status st = ensureRow(DTS, demo); !st.ok()) return st;
  }
  auto& DTX = gxdata::DTX();
  for (const Value& v : kCompanyValues) {
    DTX.clear();
    DTX.INDICE = v.index;
    DTX.CODIGO = v.code;
    // The company is part of what a DTX value states; the DTS rows above are written without one.
    DTX.COMPANIA = kDemoCompany;
    DTX.DESCRIPCION = v.description;
    if (db::Status st = ensureRow(DTX, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

// Requisition items of both warehouses carry the four dimensions; only the cost centre decides
// others.
db::Status writeRules(Demo& demo) {
  // A fresh load gets 4 x 2 = 8 rows in TRR (dimension by warehouse), 4 in TRC (one for each
  // dimension) and 5 x 2 = 10 in DTUP (a department and an area for each cost centre).
  auto& TRR = gxdata::TRR();
  auto& TRC = gxdata::TRC();
  for (const Dimension& d : kDimensions) {
    for (const DemoWarehouse& w : kDemoWarehouses) {
      TRR.clear();
      TRR.COMPANIA = kDemoCompany;
      TRR.BODEGA = w.code;
      TRR.TRANS = kRequisitionTransaction;
      TRR.INDICE = d.index;
      if (db::Status st = ensureRow(TRR, demo); !st.ok()) return st;
    }
    // Outside the warehouse loop because this row names no warehouse; inside it, the second pass
    // would only find the row already present.
    TRC.clear();
    TRC.COMPANIA = kDemoCompany;
    TRC.INDICE = d.index;
    // Both sides are C strings, so == would compare addresses; equalText compares their text.
    // CCOSTO gets "1", the other three "0".
    TRC.JERARQUIA = rt::equalText(d.index, kCostCentre) ? "1" : "0";
    if (db::Status st = ensureRow(TRC, demo); !st.ok()) return st;
  }
  auto& DTUP = gxdata::DTUP();
  for (const CostCentre& c : kCostCentres) {
    // Cost centre 2200 yields two links, to DEPTO MANT and to AREA OPE. A further dimension
    // decided by the cost centre would need a field in CostCentre and a pair here.
    const std::pair<const char*, const char*> children[] = {{kDepartment, c.department},
                                                            {kArea, c.area}};
    for (const auto& [index, code] : children) {
      DTUP.clear();
      DTUP.COMPANIA = kDemoCompany;
      DTUP.INDICEPAPA = kCostCentre;
      DTUP.CODIGOPAPA = c.code;
      DTUP.INDICEHIJO = index;
      DTUP.CODIGOHIJO = code;
      if (db::Status st = ensureRow(DTUP, demo); !st.ok()) return st;
    }
  }
  return db::Status::OK();
}

}  // namespace

// Gives other loaders the same department and area that the hierarchy holds. The pointer leads
// into a static array and needs no release; an unknown code gives nullptr, which the caller must
// test.
const CostCentre* costCentre(std::string_view code) {
  for (const CostCentre& c : kCostCentres)
    if (rt::equalText(c.code, code)) return &c;
  return nullptr;
}

// Definitions go first, then values, then the rules that refer to both by code. A failure in one
// step keeps the later ones from running.
db::Status loadDimensions(Demo& demo) {
  if (db::Status st = writeDefinitions(demo); !st.ok()) return st;
  if (db::Status st = writeValues(demo); !st.ok()) return st;
  return writeRules(demo);
}

}  // namespace host::demo
