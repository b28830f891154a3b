// Units of the warehouses, the commercial units they are bought in, and the article groups.
#include "gxdata/tables/gra.h"
#include "gxdata/tables/unc.h"
#include "gxdata/tables/uni.h"
#include "host/demo/demo_parts.h"

namespace host::demo {
namespace {

// A base unit, in which a warehouse keeps its stock. Units such as "BUL" or "GAL" are missing here
// because they are only used for buying.
struct Unit {
  const char* code;
  const char* name;
};
constexpr Unit kUnits[] = {
    {"UND", "Unidad"}, {"KG", "Kilogramo"}, {"LT", "Litro"}, {"MT", "Metro"}, {"CAJ", "Caja"},
};

// The factor multiplies a commercial quantity to give base units: 3 "ROL" of "MT" are 3 * 100 =
// 300 metres.
struct CommercialUnit {
  const char* base;
  const char* unit;
  const char* description;
  double factor;  // base units in one commercial unit
};
// Every base unit can also be bought as itself, factor 1.
constexpr CommercialUnit kCommercialUnits[] = {
    {"UND", "UND", "Unidad", 1},  {"UND", "CAJ", "Caja x 12 unidades", 12},
    {"KG", "KG", "Kilogramo", 1}, {"KG", "BUL", "Bulto x 25 kg", 25},
    {"LT", "LT", "Litro", 1},     {"LT", "GAL", "Galón x 3,785 litros", 3.785},
    {"MT", "MT", "Metro", 1},     {"MT", "ROL", "Rollo x 100 metros", 100},
    {"CAJ", "CAJ", "Caja", 1},
};

struct ArticleGroup {
  const char* code;
  const char* description;
};
constexpr ArticleGroup kArticleGroups[] = {
    {"FER", "Ferretería y tornillería"},         {"ELE", "Material eléctrico"},
    {"LUB", "Lubricantes y químicos"},           {"PAP", "Papelería y útiles de oficina"},
    {"SEG", "Elementos de protección personal"}, {"ASE", "Aseo y cafetería"},
};

}  // namespace

// Has to run before loadRequisitions, which looks up a commercial unit for each item and stops if
// the pair is not defined for the warehouse.
db::Status loadUnits(Demo& demo) {
  auto& UNI = gxdata::UNI();
  auto& UNC = gxdata::UNC();
  for (const DemoWarehouse& w : kDemoWarehouses) {
    for (const Unit& u : kUnits) {
      UNI.clear();
      UNI.COMPANIA = kDemoCompany;
      UNI.BODEGA = w.code;
      UNI.UNIDAD = u.code;
      UNI.NOMBRE = u.name;
      if (db::Status st = ensureRow(UNI, demo); !st.ok()) return st;
    }
    for (const CommercialUnit& c : kCommercialUnits) {
      UNC.clear();
      UNC.COMPANIA = kDemoCompany;
      UNC.BODEGA = w.code;
      // Base and commercial unit are both needed to pick the row: "CAJ" has factor 12 under "UND"
      // but 1 under "CAJ".
      UNC.UNIDAD = c.base;
      UNC.UNDCIAL = c.unit;
      UNC.DESCRIPCION = c.description;
      UNC.FACTOR = c.factor;
      if (db::Status st = ensureRow(UNC, demo); !st.ok()) return st;
    }
  }
  // Article groups carry neither company nor warehouse, so they are written once, outside the
  // warehouse loop.
  auto& GRA = gxdata::GRA();
  for (const ArticleGroup& g : kArticleGroups) {
    GRA.clear();
    GRA.GRUPOART = g.code;
    GRA.DESCRIPCION = g.description;
    if (db::Status st = ensureRow(GRA, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

}  // namespace host::demo
