// The company's people and the general lists: employees (buyers and requesters), routes and
// currencies.
#include "gxdata/tables/fun.h"
#include "gxdata/tables/mnd.h"
#include "gxdata/tables/via.h"
#include "host/demo/demo_parts.h"

namespace host::demo {
namespace {

// The code is what documents name as requester, such as RSILVA in requisition 00000010, so a code
// changed here must be changed there too.
struct Employee {
  const char* code;
  const char* surnames;
  const char* names;
  const char* category;
};

// Buyers carry the category "COMPRADOR"; the buyer lookups offer only them.
constexpr Employee kEmployees[] = {
    {"MRODRIGUEZ", "Rodríguez Salazar", "Marta Lucía", "COMPRADOR"},
    {"JCASTRO", "Castro Méndez", "Jorge Eliécer", "COMPRADOR"},
    {"LVARGAS", "Vargas Ortiz", "Lucía", "COMPRADOR"},
    {"APEREZ", "Pérez Gil", "Andrés Felipe", "SOLICITANTE"},
    {"CMORALES", "Morales Ruiz", "Carolina", "SOLICITANTE"},
    {"DHERRERA", "Herrera Luna", "Diego Alejandro", "ALMACENISTA"},
    {"PTORRES", "Torres Ríos", "Paula Andrea", "SOLICITANTE"},
    {"RSILVA", "Silva Paredes", "Ricardo", "SOLICITANTE"},
    {"GMEJIA", "Mejía Cárdenas", "Gloria Inés", "JEFE COMPRAS"},
};

// Shared by routes and currencies, whose rows need only a code and a description.
struct Coded {
  const char* code;
  const char* description;
};

// An item of requisition 00000011 asks for route AER, so that code has to stay in the list.
constexpr Coded kRoutes[] = {{"TER", "Terrestre"}, {"AER", "Aéreo"}, {"MAR", "Marítimo"}};
constexpr Coded kCurrencies[] = {{"COP", "Peso colombiano"}, {"USD", "Dólar estadounidense"}};

}  // namespace

// Fills three tables in turn, stopping at the first failure. Rows already present are counted and
// kept, so editing a name here does not alter a database loaded before.
db::Status loadStaff(Demo& demo) {
  auto& FUN = gxdata::FUN();
  for (const Employee& e : kEmployees) {
    // Without clearing, fields not set below could carry over from the previous row.
    FUN.clear();
    FUN.IDFUNCIONARIO = e.code;
    FUN.APELLIDOS = e.surnames;
    FUN.NOMBRES = e.names;
    FUN.CATEGORIA = e.category;
    // Employees are tied to the demo company; routes and currencies are written without one.
    FUN.COMPANIA = kDemoCompany;
    if (db::Status st = ensureRow(FUN, demo); !st.ok()) return st;
  }
  auto& VIA = gxdata::VIA();
  for (const Coded& r : kRoutes) {
    VIA.clear();
    VIA.VIA = r.code;
    VIA.DESCRIPCION = r.description;
    if (db::Status st = ensureRow(VIA, demo); !st.ok()) return st;
  }
  auto& MND = gxdata::MND();
  for (const Coded& c : kCurrencies) {
    MND.clear();
    MND.MONEDA = c.code;
    MND.DESCRIPCION = c.description;
    if (db::Status st = ensureRow(MND, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

}  // namespace host::demo
