// Two small tables for the browse tests: BRWT, the list's main table (a code, a range of
// company and warehouse, a name, a state, a number, a date and a group), and BRWG, the group
// table its fill hook reads for each row.
#pragma once

#include <string>
#include <vector>

#include "db/database.h"
#include "db/decl.h"
#include "db/schema.h"
#include "db/table.h"

namespace browsetest {

struct RowRecord {
  rt::Text<10> ID;
  rt::Text<4> CIA;
  rt::Text<2> BOD;
  rt::Text<30> NOMBRE;
  rt::Text<1> ESTADO;
  double NUM = 0;
  rt::Date FECHA = 0;
  rt::Text<4> GRUPO;
};

inline const db::TableDecl& rowDecl() {
  static auto d = db::Decl<RowRecord>("BRWT", "BRW")
                      .text(&RowRecord::ID, "ID")
                      .text(&RowRecord::CIA, "CIA")
                      .text(&RowRecord::BOD, "BOD")
                      .text(&RowRecord::NOMBRE, "NOMBRE")
                      .text(&RowRecord::ESTADO, "ESTADO")
                      .real(&RowRecord::NUM, "NUM")
                      .date(&RowRecord::FECHA, "FECHA")
                      .text(&RowRecord::GRUPO, "GRUPO")
                      .key("BRWLLAVE0", {"ID"}, db::kUnique)
                      .key("BRWLLAVE", {"CIA", "BOD", "NOMBRE"}, db::kDuplicates)
                      .key("BRWLLAVE1", {"CIA", "BOD", "-NUM"}, db::kDuplicates)
                      .key("BRWLLAVE2", {"GRUPO", "NOMBRE"}, db::kDuplicates)
                      .foldedIndex("BRWFOLD", {"~NOMBRE"})
                      .build();
  return *d;
}

struct Rows : db::TableOf<RowRecord> {
  Rows() : db::TableOf<RowRecord>(rowDecl()) {}
  const db::Key& BRWLLAVE0 = *decl().key("BRWLLAVE0");
  const db::Key& BRWLLAVE = *decl().key("BRWLLAVE");
  const db::Key& BRWLLAVE1 = *decl().key("BRWLLAVE1");
  const db::Key& BRWLLAVE2 = *decl().key("BRWLLAVE2");
};

struct GroupRecord {
  rt::Text<4> CODE;
  rt::Text<20> DESCR;
};

inline const db::TableDecl& groupDecl() {
  static auto d = db::Decl<GroupRecord>("BRWG", "GRP")
                      .text(&GroupRecord::CODE, "CODE")
                      .text(&GroupRecord::DESCR, "DESCR")
                      .key("GRPLLAVE", {"CODE"}, db::kUnique)
                      .build();
  return *d;
}

struct Groups : db::TableOf<GroupRecord> {
  Groups() : db::TableOf<GroupRecord>(groupDecl()) {}
  const db::Key& GRPLLAVE = *decl().key("GRPLLAVE");
};

// The same record as a table of a million rows: only the keys the big tests read by, so that
// building it stays quick. `withKeys` false declares the bare table, to load it before its
// indexes exist.
inline const db::TableDecl& bigDecl(bool withKeys) {
  auto decl = [](bool keys) {
    db::Decl<RowRecord> d("BRWM", "BRM");
    d.text(&RowRecord::ID, "ID")
        .text(&RowRecord::CIA, "CIA")
        .text(&RowRecord::BOD, "BOD")
        .text(&RowRecord::NOMBRE, "NOMBRE")
        .text(&RowRecord::ESTADO, "ESTADO")
        .real(&RowRecord::NUM, "NUM")
        .date(&RowRecord::FECHA, "FECHA")
        .text(&RowRecord::GRUPO, "GRUPO");
    if (keys)
      d.key("BRMLLAVE0", {"ID"}, db::kUnique)
          .key("BRMLLAVE", {"CIA", "BOD", "NOMBRE"}, db::kDuplicates);
    return d.build();
  };
  static auto keyed = decl(true);
  static auto bare = decl(false);
  return withKeys ? *keyed : *bare;
}

struct BigRows : db::TableOf<RowRecord> {
  BigRows() : db::TableOf<RowRecord>(bigDecl(true)) {}
  const db::Key& BRMLLAVE = *decl().key("BRMLLAVE");
};

// Builds BRWM with `rows` rows (1,000,000 unless told) into the open database: ids "0000000"
// up, company C1 and warehouse 01, names in three cases over 1,000 values, every tenth row
// annulled ("X"). The rows go in before the indexes, which are then built in one pass each.
inline db::Status loadMillionRows(int rows = 1'000'000) {
  const bool sqlite = db::backend() == db::Backend::Sqlite;
  const std::string last = std::to_string(rows - 1);
  const std::string id = sqlite ? "printf('%07d', n)" : "lpad(n::text, 7, '0')";
  const std::string numbers =
      sqlite ? "WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq "
               "WHERE n < " +
                   last + ") "
             : "";
  const std::string from = sqlite ? "seq" : "generate_series(0, " + last + ") AS seq(n)";
  db::Status st = db::createSchema({&bigDecl(false)});
  if (st.ok())
    st = db::exec("INSERT INTO BRWM (ID, CIA, BOD, NOMBRE, ESTADO, NUM, FECHA, GRUPO) " + numbers +
                  "SELECT " + id +
                  ", 'C1', '01', "
                  "CASE n % 3 WHEN 0 THEN 'nombre ' WHEN 1 THEN 'Nombre ' ELSE 'NOMBRE ' END || "
                  "(n % 1000), "
                  "CASE WHEN n % 10 = 0 THEN 'X' ELSE '1' END, n % 97, 20260101, 'G1' FROM " +
                  from);
  if (st.ok()) st = db::createSchema({&bigDecl(true)});
  if (st.ok()) st = db::exec("ANALYZE");
  return st;
}

inline db::Status createTables() {
  return db::createSchema({&rowDecl(), &groupDecl()});
}

// A row as the tests write and expect it.
struct Row {
  std::string id, cia, bod, nombre, estado;
  double num = 0;
  rt::Date fecha = 0;
  std::string grupo;
};

inline db::Status insert(Rows& t, const Row& r) {
  t.clear();
  t.ID = r.id;
  t.CIA = r.cia;
  t.BOD = r.bod;
  t.NOMBRE = r.nombre;
  t.ESTADO = r.estado;
  t.NUM = r.num;
  t.FECHA = r.fecha;
  t.GRUPO = r.grupo;
  return t.insert();
}

}  // namespace browsetest
