// Suppliers with their contacts, and the supply groups of each warehouse with their buyer and
// their suppliers ranked 1 (best), 2, 3.
#include "gxdata/tables/gsa.h"
#include "gxdata/tables/gsap.h"
#include "gxdata/tables/pro.h"
#include "gxdata/tables/prot.h"
#include "host/demo/demo_parts.h"

namespace host::demo {
namespace {

// An unused place in a supplier's list is written {}, which leaves `code` null. That null is what
// writeSuppliers tests, so a real contact must have a code.
struct Contact {
  const char* code;
  const char* name;
  const char* phone;
  const char* sex;
  const char* email;
};

// `code` is the identifier that supply groups and quotations use for the supplier. There is room
// for two contacts, and a third in the table would not compile.
struct Supplier {
  const char* code;
  const char* name;
  const char* taxId;
  const char* address;
  const char* phones;
  Contact contacts[2];
};

// Addresses, telephone numbers and mail domains are made up (mail goes to ".example").
const Supplier kSuppliers[] = {
    {"860001001",
     "Ferretería El Tornillo Ltda.",
     "860.001.001-3",
     "Calle 15 # 8-42, Cali",
     "(602) 555 0101",
     {{"01", "Hernán Ospina", "(602) 555 0102", "M", "ventas@eltornillo.example"},
      {"02", "Sandra Quintero", "(602) 555 0103", "F", "cartera@eltornillo.example"}}},
    {"860001002",
     "Distribuidora Eléctrica Andina S.A.S.",
     "860.001.002-1",
     "Carrera 1 # 45-10, Cali",
     "(602) 555 0201",
     {{"01", "Luis Fernando Arango", "(602) 555 0202", "M", "cotizaciones@electroandina.example"},
      {}}},
    {"860001003",
     "Lubricantes del Pacífico S.A.",
     "860.001.003-8",
     "Autopista Sur # 32-15, Yumbo",
     "(602) 555 0301",
     {{"01", "Marcela Zapata", "(602) 555 0302", "F", "mzapata@lubripacifico.example"}, {}}},
    {"860001004",
     "Papelería Central Ltda.",
     "860.001.004-6",
     "Avenida 6N # 23-51, Cali",
     "(602) 555 0401",
     {{"01", "Camilo Restrepo", "(602) 555 0402", "M", "pedidos@papeleriacentral.example"}, {}}},
    {"860001005",
     "Seguridad Industrial Total S.A.S.",
     "860.001.005-4",
     "Calle 70 # 1A-33, Cali",
     "(602) 555 0501",
     {{"01", "Natalia Giraldo", "(602) 555 0502", "F", "ngiraldo@segtotal.example"},
      {"02", "Óscar Villa", "(602) 555 0503", "M", "ovilla@segtotal.example"}}},
    {"860001006",
     "Herramientas y Equipos del Norte S.A.",
     "860.001.006-2",
     "Carrera 52 # 12-08, Medellín",
     "(604) 555 0601",
     {{"01", "Alejandro Mesa", "(604) 555 0602", "M", "amesa@hyenorte.example"}, {}}},
    {"860001007",
     "Químicos Industriales de Occidente Ltda.",
     "860.001.007-0",
     "Calle 10 # 34-90, Palmira",
     "(602) 555 0701",
     {{"01", "Beatriz Londoño", "(602) 555 0702", "F", "ventas@quimoccidente.example"}, {}}},
    {"860001008",
     "Comercializadora La Ceiba S.A.S.",
     "860.001.008-9",
     "Carrera 100 # 11-60, Cali",
     "(602) 555 0801",
     {{"01", "Felipe Cardona", "(602) 555 0802", "M", "fcardona@laceiba.example"}, {}}},
    {"860001009",
     "Maquinaria Agroindustrial del Cauca S.A.",
     "860.001.009-7",
     "Vía Panamericana km 4, Popayán",
     "(602) 555 0901",
     {{"01", "Jimena Ruiz", "(602) 555 0902", "F", "jruiz@maquicauca.example"}, {}}},
    {"860001010",
     "Suministros Eléctricos El Rayo Ltda.",
     "860.001.010-5",
     "Calle 5 # 66-12, Cali",
     "(602) 555 1001",
     {{"01", "Mauricio Salcedo", "(602) 555 1002", "M", "msalcedo@elrayo.example"}, {}}},
};

// The place in `ranked` is the rank itself, so reordering the codes changes which supplier is
// best. Each code should be one from kSuppliers, since nothing here checks it, and all three
// places are written, so none may be left null.
struct SupplyGroup {
  const char* code;
  const char* description;
  const char* buyer;
  const char* ranked[3];  // suppliers, best first
  bool inPlant;           // Bodega Planta has the group too
};
constexpr SupplyGroup kGroups[] = {
    {"FE",
     "Ferretería y herramientas",
     "MRODRIGUEZ",
     {"860001001", "860001006", "860001008"},
     true},
    {"EL", "Material eléctrico", "JCASTRO", {"860001002", "860001010", "860001008"}, true},
    {"QU", "Lubricantes y químicos", "JCASTRO", {"860001003", "860001007", "860001008"}, true},
    {"OF", "Papelería y oficina", "LVARGAS", {"860001004", "860001008", "860001001"}, false},
    {"SI", "Seguridad industrial", "MRODRIGUEZ", {"860001005", "860001001", "860001008"}, true},
    {"AS", "Aseo y cafetería", "LVARGAS", {"860001008", "860001004", "860001007"}, false},
    {"AF", "Activos fijos y maquinaria", "LVARGAS", {"860001009", "860001006", "860001002"}, false},
};

// Suppliers are looked up and inserted by hand, because a new one consumes a record number and a
// stored one must not.
db::Status writeSuppliers(Demo& demo) {
  auto& PRO = gxdata::PRO();
  auto& PROT = gxdata::PROT();
  // Both numbers are read once, before the loop, and then counted on in memory. Nothing else may
  // insert into these two tables while it runs, or the numbers could collide.
  int32_t nextSupplier = nextRecordNumber("PRO", "CNSPRO");
  int32_t nextContact = nextRecordNumber("PROT", "CNSPROT");
  for (const Supplier& s : kSuppliers) {
    PRO.clear();
    PRO.IDTERCERO = s.code;
    const db::Status found = PRO.get(PRO.PROLLAVE);
    if (found.ok()) {
      // Only the supplier's own row is skipped. The contacts below are still gone through, so one
      // missing from a stored supplier is added.
      ++demo.counts.present;
    } else if (found.code() != db::Code::NotFound) {
      return failedOn(PRO, found);
    } else {
      PRO.clear();
      // Taken only in this branch, so suppliers already present leave no gaps in the numbering.
      PRO.CNSPRO = nextSupplier++;
      PRO.IDTERCERO = s.code;
      PRO.RAZONSOCIAL = s.name;
      PRO.NIT = s.taxId;
      PRO.DIRECCION = s.address;
      PRO.TELEFONOS = s.phones;
      if (db::Status st = PRO.insert(); !st.ok()) return failedOn(PRO, st);
      ++demo.counts.inserted;
    }
    for (const Contact& c : s.contacts) {
      // Skips the empty second place of suppliers with a single contact.
      if (!c.code) continue;
      PROT.clear();
      PROT.IDTERCERO = s.code;
      PROT.IDCONTACTO = c.code;
      PROT.NOMBRE = c.name;
      PROT.TELEFONO = c.phone;
      PROT.SEXO = c.sex;
      PROT.EMAIL = c.email;
      // The number is given only if the contact is new; ensureRow finds it by supplier and code.
      PROT.CNSPROT = nextContact;
      // ensureRow reports success both for a row it found and for one it inserted, so the counter
      // shows which it was. If it goes from 40 to 41 the number was used and the next contact gets
      // a new one; if it stays at 40 the same number is offered again.
      const int before = demo.counts.inserted;
      if (db::Status st = ensureRow(PROT, demo); !st.ok()) return st;
      if (demo.counts.inserted > before) ++nextContact;
    }
  }
  return db::Status::OK();
}

// Groups and their ranking are stored per warehouse, so a group present in two warehouses gets two
// sets of rows with the same buyer and suppliers.
db::Status writeGroups(Demo& demo) {
  auto& GSA = gxdata::GSA();
  auto& GSAP = gxdata::GSAP();
  for (const DemoWarehouse& w : kDemoWarehouses) {
    // The first entry of kDemoWarehouses counts as the main warehouse and gets all seven groups.
    // Any other gets only those marked inPlant: FE, EL, QU and SI. Reordering the warehouses would
    // therefore change who has which groups.
    const bool plant = w.code != kDemoWarehouses[0].code;
    for (const SupplyGroup& g : kGroups) {
      if (plant && !g.inPlant) continue;
      GSA.clear();
      GSA.COMPANIA = kDemoCompany;
      GSA.BODEGA = w.code;
      GSA.UPG = g.code;
      GSA.DESCRIPCION = g.description;
      GSA.COMPRADOR = g.buyer;
      if (db::Status st = ensureRow(GSA, demo); !st.ok()) return st;
      // Starts again for each group and is raised before it is stored, so ranks run from 1. For
      // "EL", 860001002 gets 1, 860001010 gets 2 and 860001008 gets 3.
      double rank = 0;
      for (const char* supplier : g.ranked) {
        GSAP.clear();
        GSAP.COMPANIA = kDemoCompany;
        GSAP.BODEGA = w.code;
        GSAP.UPG = g.code;
        GSAP.IDTERCERO = supplier;
        GSAP.INDICE = ++rank;
        if (db::Status st = ensureRow(GSAP, demo); !st.ok()) return st;
      }
    }
  }
  return db::Status::OK();
}

}  // namespace

// Suppliers go first because the groups rank them by code. If they fail, no group is written.
db::Status loadSuppliersAndGroups(Demo& demo) {
  if (db::Status st = writeSuppliers(demo); !st.ok()) return st;
  return writeGroups(demo);
}

}  // namespace host::demo
