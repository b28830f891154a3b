// Articles of both warehouses with their stock limits, their balances for this month and the
// month before, and the machines that fixed-asset requisitions ask for. A few articles are
// below their minimum, so the automatic generation has something to order.
#include <cmath>

#include "gxdata/tables/art.h"
#include "gxdata/tables/maq.h"
#include "gxdata/tables/sai.h"
#include "host/demo/demo_parts.h"

namespace host::demo {
namespace {

// Bodega Central. Below their minimum: FE-0002, FE-0006, FE-0012 (compound), EL-0003, EL-0008,
// QU-0004, OF-0002, SI-0003, AS-0001; QU-0002 is under its reorder level only.
const Article kCentral[] = {
    {"FE-0001", "Tornillo hexagonal galvanizado 1/2\" x 2\"", "Unidad", "UND", "FE", "FER",
     "Ferrex", 200, 1000, 640, 650},
    {"FE-0002", "Tuerca hexagonal galvanizada 1/2\"", "Unidad", "UND", "FE", "FER", "Ferrex", 300,
     1200, 120, 180},
    {"FE-0003", "Arandela plana galvanizada 1/2\"", "Unidad", "UND", "FE", "FER", "Ferrex", 300,
     1500, 820, 90},
    {"FE-0004", "Broca HSS para metal 3/8\"", "Unidad", "UND", "FE", "FER", "Cortamax", 10, 40, 22,
     12500},
    {"FE-0005", "Disco de corte para metal 7\" x 1/8\"", "Unidad", "UND", "FE", "FER", "Cortamax",
     30, 150, 64, 8200},
    {"FE-0006", "Lija de agua grano 120", "Pliego", "UND", "FE", "FER", "Abrasur", 50, 250, 12,
     1900},
    {"FE-0007", "Cinta de teflón 3/4\"", "Rollo x 10 m", "UND", "FE", "FER", "Selladur", 20, 100,
     45, 1500},
    {"FE-0008", "Electrodo E6013 1/8\"", "Kilogramo", "KG", "FE", "FER", "Soldamax", 20, 100, 38,
     14500},
    {"FE-0009", "Alambre galvanizado calibre 12", "Kilogramo", "KG", "FE", "FER", "Ferrex", 10, 60,
     26, 9800},
    {"FE-0010", "Pintura anticorrosiva gris", "Litro", "LT", "FE", "FER", "Pintuval", 20, 80, 34,
     21000},
    {"FE-0011", "Cadena galvanizada 1/4\"", "Metro", "MT", "FE", "FER", "Ferrex", 20, 100, 55,
     7800},
    {"FE-0012", "Kit de tornillería surtida para mantenimiento", "Kit", "UND", "FE", "FER",
     "Ferrex", 5, 20, 2, 85000, "C"},
    {"EL-0001", "Cable THHN calibre 12 AWG", "Metro", "MT", "EL", "ELE", "Conducel", 200, 1000, 480,
     2600},
    {"EL-0002", "Cable THHN calibre 10 AWG", "Metro", "MT", "EL", "ELE", "Conducel", 100, 600, 260,
     3900},
    {"EL-0003", "Bombillo LED 18 W luz blanca", "Unidad", "UND", "EL", "ELE", "Lumiva", 40, 200, 15,
     9500},
    {"EL-0004", "Tubo LED T8 18 W", "Unidad", "UND", "EL", "ELE", "Lumiva", 30, 150, 70, 11800},
    {"EL-0005", "Interruptor sencillo de incrustar", "Unidad", "UND", "EL", "ELE", "Voltek", 15, 60,
     31, 6200},
    {"EL-0006", "Tomacorriente doble con polo a tierra", "Unidad", "UND", "EL", "ELE", "Voltek", 15,
     60, 27, 7400},
    {"EL-0007", "Breaker enchufable 1 x 20 A", "Unidad", "UND", "EL", "ELE", "Voltek", 10, 40, 14,
     18500},
    {"EL-0008", "Cinta aislante 3/4\" x 20 m", "Rollo", "UND", "EL", "ELE", "Aislatec", 30, 120, 8,
     3200},
    {"EL-0009", "Contactor tripolar 25 A bobina 220 V", "Unidad", "UND", "EL", "ELE", "Voltek", 4,
     12, 5, 145000},
    {"EL-0010", "Tubo conduit PVC 1/2\"", "Tramo x 3 m", "MT", "EL", "ELE", "Tuboplast", 60, 300,
     150, 2100},
    {"QU-0001", "Aceite hidráulico ISO 68", "Litro", "LT", "QU", "LUB", "Lubrimax", 100, 600, 340,
     12800},
    {"QU-0002", "Aceite de motor SAE 15W-40", "Litro", "LT", "QU", "LUB", "Lubrimax", 40, 200, 60,
     17500, "U", 80, "R"},
    {"QU-0003", "Grasa de litio multipropósito", "Kilogramo", "KG", "QU", "LUB", "Lubrimax", 15, 60,
     28, 19800},
    {"QU-0004", "Desengrasante industrial biodegradable", "Litro", "LT", "QU", "LUB", "Quimival",
     60, 240, 20, 8900},
    {"QU-0005", "Thinner corriente", "Litro", "LT", "QU", "LUB", "Pintuval", 20, 100, 48, 7600},
    {"QU-0006", "Refrigerante para motor", "Litro", "LT", "QU", "LUB", "Lubrimax", 20, 80, 36,
     11200},
    {"QU-0007", "Limpiador de contactos en aerosol", "Lata x 300 ml", "UND", "QU", "LUB",
     "Quimival", 10, 40, 18, 16500},
    {"QU-0008", "Hipoclorito de sodio al 5 %", "Litro", "LT", "QU", "LUB", "Quimival", 40, 200, 96,
     2900},
    {"OF-0001", "Papel bond tamaño carta 75 g", "Resma x 500 hojas", "UND", "OF", "PAP", "Papelco",
     20, 100, 44, 17900},
    {"OF-0002", "Bolígrafo de tinta negra", "Unidad", "UND", "OF", "PAP", "Escribe", 100, 400, 35,
     900},
    {"OF-0003", "Carpeta AZ tamaño oficio", "Unidad", "UND", "OF", "PAP", "Papelco", 20, 80, 36,
     8700},
    {"OF-0004", "Tóner para impresora láser negro", "Cartucho", "UND", "OF", "PAP", "Printec", 2, 8,
     3, 235000},
    {"OF-0005", "Cinta de empaque transparente 48 mm", "Rollo x 100 m", "UND", "OF", "PAP",
     "Papelco", 24, 96, 50, 4200},
    {"OF-0006", "Marcador permanente negro", "Unidad", "UND", "OF", "PAP", "Escribe", 24, 96, 40,
     2300},
    {"OF-0007", "Grapas estándar 26/6", "Caja x 5000", "CAJ", "OF", "PAP", "Papelco", 10, 40, 18,
     3800},
    // Bought only on request: no stock limits, never replenished automatically.
    {"OF-0008", "Sobre de manila tamaño carta", "Unidad", "UND", "OF", "PAP", "Papelco", 0, 0, 150,
     350},
    {"SI-0001", "Guantes de nitrilo talla M", "Par", "UND", "SI", "SEG", "Segurtex", 50, 300, 140,
     3500},
    {"SI-0002", "Gafas de seguridad lente claro", "Unidad", "UND", "SI", "SEG", "Segurtex", 20, 100,
     42, 7900},
    {"SI-0003", "Casco de seguridad tipo I blanco", "Unidad", "UND", "SI", "SEG", "Segurtex", 10,
     40, 4, 28500},
    {"SI-0004", "Protector auditivo de inserción", "Par", "UND", "SI", "SEG", "Segurtex", 50, 200,
     90, 1200},
    {"SI-0005", "Botas de seguridad con puntera de acero", "Par", "UND", "SI", "SEG", "Pisafirme",
     6, 24, 10, 145000},
    {"SI-0006", "Respirador desechable N95", "Unidad", "UND", "SI", "SEG", "Segurtex", 60, 360, 150,
     4800},
    {"SI-0007", "Chaleco reflectivo naranja", "Unidad", "UND", "SI", "SEG", "Segurtex", 10, 40, 18,
     15500},
    {"SI-0008", "Extintor multipropósito ABC 10 lb", "Unidad", "UND", "SI", "SEG", "Extinval", 4,
     12, 6, 98000},
    {"AS-0001", "Jabón líquido para manos", "Litro", "LT", "AS", "ASE", "Limpiaya", 40, 160, 10,
     6800},
    {"AS-0002", "Toalla de papel institucional", "Rollo x 150 m", "UND", "AS", "ASE", "Limpiaya",
     24, 120, 60, 11900},
    {"AS-0003", "Papel higiénico institucional", "Rollo x 250 m", "UND", "AS", "ASE", "Limpiaya",
     48, 240, 110, 8900},
    {"AS-0004", "Café molido tostado", "Bolsa x 500 g", "UND", "AS", "ASE", "Cafetal", 12, 48, 20,
     16900},
    {"AS-0005", "Bolsa de basura negra 65 x 90 cm", "Unidad", "UND", "AS", "ASE", "Limpiaya", 200,
     1000, 420, 450},
};

// Bodega Planta keeps a few of the same articles with limits of its own. Below their minimum:
// EL-0003 and QU-0001.
struct PlantArticle {
  // Must be a code of kCentral: description, unit, cost and the other shared fields are taken from
  // there, and an unknown code ends the load with BadRequest.
  const char* code;
  // These replace the central article's own figures in warehouse 02. The reorder level and its
  // type are not replaced, so QU-0002 keeps its threshold of 80 there too, which its stock of 120
  // clears.
  double minimum, maximum, stock;
};
constexpr PlantArticle kPlant[] = {
    {"FE-0001", 100, 500, 260}, {"FE-0005", 20, 100, 44},  {"FE-0008", 20, 80, 31},
    {"EL-0001", 100, 500, 220}, {"EL-0003", 20, 100, 5},   {"EL-0009", 2, 6, 3},
    {"QU-0001", 50, 300, 10},   {"QU-0002", 40, 200, 120}, {"QU-0003", 10, 40, 18},
    {"QU-0004", 30, 120, 64},   {"SI-0001", 50, 200, 90},  {"SI-0006", 60, 240, 110},
};

// One row of MAQ. Machines have no warehouse, stock or balances, so they bypass writeArticle and
// go straight through ensureRow.
struct Machine {
  const char* code;
  const char* description;
};
constexpr Machine kMachines[] = {
    {"MQ-001", "Torno paralelo de 1,5 m entre puntos"},
    {"MQ-002", "Compresor de aire de tornillo 10 HP"},
    {"MQ-003", "Montacargas eléctrico 2,5 t"},
    {"MQ-004", "Equipo de soldadura MIG 250 A"},
    {"MQ-005", "Computador portátil para supervisión de planta"},
};

// Days a supplier of the group takes to deliver.
double leadDays(std::string_view supplyGroup) {
  // The codes are the supplyGroup values of kCentral. OF and AS have no line of their own and take
  // the 3 days at the end, as would any group added later without one.
  if (supplyGroup == "EL") return 10;
  if (supplyGroup == "QU") return 15;
  if (supplyGroup == "SI") return 8;
  if (supplyGroup == "FE") return 5;
  return 3;
}

// Exact search by code. The pointer leads into the static array, so it stays valid after the call;
// nullptr means that no central article has the code.
const Article* centralArticle(std::string_view code) {
  for (const Article& a : kCentral)
    if (code == a.code) return &a;
  return nullptr;
}

// What an article uses in a month, for the balances of the month before.
double monthlyUse(double minimum, double maximum) {
  // A quarter of the span between the limits, rounded to whole units: FE-0001 with 200 and 1000
  // gives 200, and FE-0004 with 10 and 40 gives 7.5, rounded to 8. An article without limits, such
  // as OF-0008, would come out as 0, so it takes a fixed 10 and its balances still show movement.
  return maximum > 0 ? std::round((maximum - minimum) / 4) : 10;
}

}  // namespace

// Looks the article up by company, warehouse and code, inserts it only when that lookup finds
// nothing, and then goes on to the two monthly balances in either case. The limits and the stock
// are parameters rather than read from `a`, because the same Article serves both warehouses with
// different figures. ART and SAI are used through their table buffers, so a caller must not count
// on rows it left there.
db::Status writeArticle(const Article& a, std::string_view warehouse, double minimum,
                        double maximum, double stock, int position, int32_t& nextNumber,
                        Demo& demo) {
  auto& ART = gxdata::ART();
  ART.clear();
  ART.COMPANIA = kDemoCompany;
  ART.BODEGA = warehouse;
  ART.ARTICULO = a.code;
  // An article is recognised by its code; a new one takes the next record number.
  const db::Status found = ART.get(ART.ARTLLAVE);
  // An article already present keeps its fields as they are and takes no record number. Its
  // balances are still offered below, where ensureRow decides for each one.
  if (found.ok()) {
    ++demo.counts.present;
  } else if (found.code() != db::Code::NotFound) {
    // Only NotFound shows that the code is free. Any other failure says nothing about the row, so
    // the load stops instead of inserting.
    return failedOn(ART, found);
  } else {
    // The buffer held only the lookup fields. It is cleared and the key is set again, so that the
    // new row is built from blank fields.
    ART.clear();
    // The counter belongs to the caller and runs on through both warehouses, so the FE-0001 of
    // warehouse 02 gets a number different from that of warehouse 01.
    ART.CNSART = nextNumber++;
    ART.COMPANIA = kDemoCompany;
    ART.BODEGA = warehouse;
    ART.ARTICULO = a.code;
    ART.DESCRIPCION = a.description;
    ART.PRESENTACION = a.presentation;
    ART.TIPO = a.kind;
    ART.UPG = a.supplyGroup;
    ART.MARCA = a.brand;
    ART.UNIDAD = a.unit;
    ART.Q_MINIMO = minimum;
    ART.Q_MAXIMO = maximum;
    // Among the articles of kCentral only QU-0002 sets this: its stock of 60 is above the minimum
    // of 40 but under the reorder level of 80. The others carry 0 and a blank type.
    ART.Q_REORDEN = a.reorder;
    ART.TIPO_REORDEN = a.reorderType;
    ART.DIAS_ENTREGA = leadDays(a.supplyGroup);
    // Spreads the dates over the 20 days before today: position 1 gives 2 days ago, position 19
    // gives 20, and position 20 starts again at 1. It is never today itself.
    ART.F_ULTTRANS = demo.daysAgo(1 + position % 20);
    // Position 1 gives "7702100001". Because the position does not repeat within a load, neither
    // does this code, even for an article kept in both warehouses.
    ART.IDALTERNA = "7702" + std::to_string(100000 + position);
    ART.DESCALTERNA = rt::upper(a.description);
    ART.GRUPOART = a.articleGroup;
    if (db::Status st = ART.insert(); !st.ok()) return failedOn(ART, st);
    ++demo.counts.inserted;
  }

  // Balances of this month and the month before; the stock check takes this month's.
  const double use = monthlyUse(minimum, maximum);
  // Works backwards from the present stock, so that the month before closes exactly where this
  // month opens. FE-0001 in warehouse 01 has stock 640 and use 200: this month goes from 840 to
  // 640, and the month before from 940 (840 plus half the use) to 840.
  const double before = stock + use;
  struct Balance {
    Period period;
    double opening, closing;
  };
  // The day before the first of this month always falls in the month before, so a load in January
  // gives December of the previous year without a special case.
  const Balance balances[] = {
      {periodOf(rt::monthStart(demo.today) - 1), before + std::round(use / 2), before},
      {periodOf(demo.today), before, stock},
  };
  auto& SAI = gxdata::SAI();
  for (const Balance& b : balances) {
    SAI.clear();
    SAI.COMPANIA = kDemoCompany;
    SAI.BODEGA = warehouse;
    SAI.ARTICULO = a.code;
    SAI.ANO = b.period.year;
    SAI.MES = b.period.month;
    SAI.Q_INICIAL = b.opening;
    SAI.EXIST = b.closing;
    // Both months carry the same cost, so only the quantities differ between the two rows.
    SAI.COSTO = a.cost;
    // ensureRow has already put the table's name in the message, so the status is passed on as it
    // is. A balance already there for the period is kept, not recomputed.
    if (db::Status st = ensureRow(SAI, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

// Writes units, then central articles, plant articles and machines. The first failure ends the
// load and is returned, which makes loadDemoData leave without committing.
db::Status loadArticlesAndStock(Demo& demo) {
  if (db::Status st = loadUnits(demo); !st.ok()) return st;
  // New articles take numbers after the highest one taken, so they never clash with others.
  int32_t nextNumber = nextRecordNumber("ART", "CNSART");
  // Shared by both loops and raised before each call, so it starts at 1 and the plant articles
  // continue after the last central one. Inserting an article in the middle of a table shifts the
  // dates and alternate codes of those after it on a fresh load.
  int position = 0;
  for (const Article& a : kCentral) {
    if (db::Status st =
            writeArticle(a, "01", a.minimum, a.maximum, a.stock, ++position, nextNumber, demo);
        !st.ok())
      return st;
  }
  for (const PlantArticle& p : kPlant) {
    // The plant table holds only codes and quantities, so the full article is looked up before
    // writing. The test for nullptr must come before the dereference below.
    const Article* a = centralArticle(p.code);
    if (!a) return db::Status(db::Code::BadRequest, std::string("demo article ") + p.code);
    if (db::Status st =
            writeArticle(*a, "02", p.minimum, p.maximum, p.stock, ++position, nextNumber, demo);
        !st.ok())
      return st;
  }
  auto& MAQ = gxdata::MAQ();
  for (const Machine& m : kMachines) {
    MAQ.clear();
    MAQ.MAQUINA = m.code;
    MAQ.DESCRIPCION = m.description;
    // The same supply group for each machine. No article of kCentral uses it, which keeps machines
    // apart from stocked goods.
    MAQ.UPG = "AF";
    MAQ.COMPANIA = kDemoCompany;
    if (db::Status st = ensureRow(MAQ, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

}  // namespace host::demo
