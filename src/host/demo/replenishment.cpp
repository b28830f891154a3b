// Articles of Bodega Central that show what the automatic generation does besides ordering:
// one exactly at its minimum and one whose minimum is its maximum (neither is due), and one of
// a supply group the warehouse does not have (the generation logs it and goes on).
#include "host/demo/demo_parts.h"

namespace host::demo {
namespace {

const Article kExamples[] = {
    // Available equal to the threshold: not due.
    {"FE-0013", "Abrazadera metálica para manguera 1\"", "Unidad", "UND", "FE", "FER", "Ferrex", 25,
     100, 25, 2100},
    // Threshold equal to the maximum: not due, however low the stock.
    {"EL-0011", "Fusible cerámico 10 A", "Unidad", "UND", "EL", "ELE", "Voltek", 20, 20, 4, 1300},
    // Supply group "HE" is not defined in warehouse 01: logged, never ordered.
    {"HE-0001", "Llave de tubo 14\"", "Unidad", "UND", "HE", "FER", "Herramax", 5, 20, 1, 64000},
};

}  // namespace

db::Status loadReplenishmentExamples(Demo& demo) {
  int32_t nextNumber = nextRecordNumber("ART", "CNSART");
  int position = 80;
  for (const Article& a : kExamples)
    if (db::Status st =
            writeArticle(a, "01", a.minimum, a.maximum, a.stock, ++position, nextNumber, demo);
        !st.ok())
      return st;
  return db::Status::OK();
}

}  // namespace host::demo
