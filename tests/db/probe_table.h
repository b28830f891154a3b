// A small table with a column of every type and keys of every shape, for the table-layer tests.
#pragma once

#include "db/decl.h"
#include "db/table.h"

namespace dbtest {

// SQL results fill these fields by position, not by name, so a lone COUNT(*) arrives in CODE as
// text.
struct ProbeRecord {
  rt::Text<10> CODE;
  rt::Text<40> NAME;
  rt::Date FECHA = 0;
  double VALOR = 0;
  int32_t NUM = 0;
  int16_t CORTO = 0;
  uint8_t BYTE = 0;
};

// Built on the first call, then shared by every Probe. The minus in PRBLLAVE1 makes FECHA descend
// within a NAME, so reading forward meets the latest date first.
inline const db::TableDecl& probeDecl() {
  static auto d = db::Decl<ProbeRecord>("PROBE", "PRB")
                      .text(&ProbeRecord::CODE, "CODE")
                      .text(&ProbeRecord::NAME, "NAME")
                      .date(&ProbeRecord::FECHA, "FECHA")
                      .real(&ProbeRecord::VALOR, "VALOR")
                      .lng(&ProbeRecord::NUM, "NUM")
                      .shrt(&ProbeRecord::CORTO, "CORTO")
                      .byte(&ProbeRecord::BYTE, "BYTE")
                      .key("PRBLLAVE", {"CODE"}, db::kUnique)
                      .key("PRBLLAVE1", {"NAME", "-FECHA"}, db::kDuplicates)
                      .key("PRBLLAVE2", {"NUM", "CORTO"}, db::kDuplicates)
                      .build();
  return *d;
}

struct Probe : db::TableOf<ProbeRecord> {
  Probe() : db::TableOf<ProbeRecord>(probeDecl()) {}
  // Each name must match a key in probeDecl(), because the pointer looked up is dereferenced while
  // the Probe is constructed.
  const db::Key& PRBLLAVE = *decl().key("PRBLLAVE");
  const db::Key& PRBLLAVE1 = *decl().key("PRBLLAVE1");
  const db::Key& PRBLLAVE2 = *decl().key("PRBLLAVE2");
};

}  // namespace dbtest
