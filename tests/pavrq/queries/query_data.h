// A generated data set for the queries' cost test and benchmark: `requisitions` requisitions of
// company "C01", warehouse "01", ten items each, and their assignments and documents, in a
// pattern by the requisition's position i (0, 1, ...; its number is i + 1 in six digits):
//
//   i % 4 == 0  state "1", no assignments                       ("Generadas")
//   i % 4 == 1  state "2", each item assigned, none quoted      ("Asignadas")
//   i % 4 == 2  state "2", items 1-5 unquoted, 6-10 quoted      (both)
//   i % 4 == 3  state "3", every item quoted                    ("Con Cotizacion")
//               i % 8 == 3: every quoted item ordered           ("Con Orden de Compra")
//               i % 16 == 3: item 10 received                   ("Recibidas")
//
// Built by the database itself from recursive CTEs; the indexes are built after the rows.
// itemInState() and the state of each requisition say the same in C++, for the test's model.
#pragma once

#include <string>
#include <vector>

#include "../requisitions/brwrqu_data.h"
#include "db/database.h"
#include "db/schema.h"
#include "gxdata/tables.h"

namespace querydata {

using brwrqudata::numbers;
using brwrqudata::padded;

inline constexpr int kItems = 10;
inline constexpr const char* kItemQueryName = "pavrq:SlcRQURQUI";

// What the pattern gives item k (0-9) of requisition i.
struct ItemFacts {
  bool assigned, quoted, ordered, received;
};
inline ItemFacts factsOf(int i, int k) {
  const bool assigned = i % 4 != 0;
  const bool quoted = i % 4 == 3 || (i % 4 == 2 && k >= 5);
  const bool ordered = quoted && i % 8 == 3;
  return {assigned, quoted, ordered, ordered && i % 16 == 3 && k == 9};
}
inline const char* stateOf(int i) {
  return i % 4 == 0 ? "1" : i % 4 == 3 ? "3" : "2";
}

inline db::Status loadQueryData(int requisitions) {
  const db::Backend b = db::backend();
  const int items = requisitions * kItems;
  const std::vector<std::string> indexes = {
      "RQU_RQULLAVE0",  "RQU_RQULLAVE",    "RQU_RQULLAVE1",  "RQUI_RQUILLAVE", "RQUI_RQUILLAVE1",
      "RQUZ_RQUZLLAVE", "RQUZ_RQUZLLAVE1", "OCPI_OCPILLAVE", "OCPI_OCPILLAVE1"};
  db::Status st;
  for (const std::string& index : indexes)
    if (st.ok()) st = db::exec("DROP INDEX IF EXISTS " + index);
  auto run = [&](const std::string& sql) {
    if (st.ok()) st = db::exec(sql);
  };
  const std::string i = "(n / " + std::to_string(kItems) + ")";  // the requisition of item n
  const std::string k = "(n % " + std::to_string(kItems) + ")";
  const std::string key = "'C01S101' || " + padded(b, i, 6);
  const std::string article = "'A' || " + padded(b, "n % 1000", 4);
  const std::string item = padded(b, k + " + 1", 4);
  const std::string quoted = "(" + i + " % 4 = 3 OR (" + i + " % 4 = 2 AND " + k + " >= 5))";
  run("INSERT INTO RQU (CNSRQU, COMPANIA, BODEGA, NRO_RQU, TIPO_REQ, F_SOLICITUD, USUARIO, "
      "NRO_COTIZ, ESTADO) " +
      numbers(requisitions) + "SELECT 'C01S101' || " + padded(b, "n", 6) + ", 'C01', '01', " +
      padded(b, "n + 1", 6) +
      ", 'S', 20260315, 'E001', 1, CASE n % 4 WHEN 0 THEN '1' WHEN 3 THEN '3' ELSE '2' END "
      "FROM seq");
  run("INSERT INTO RQUI (CNSRQU, ITEM_RQU, ARTICULO, DESCRIPCION, UPG, Q_SOLICITADA) " +
      numbers(items) + "SELECT " + key + ", " + item + ", " + article + ", 'Articulo ' || " +
      article + ", 'FE', 5 FROM seq");
  run("INSERT INTO RQUZ (CNSRQU, ITEM_RQU, ARTICULO, IDTERCERO, TIPO_REQ, CNSCTZ, ITEM_CTZ) " +
      numbers(items) + "SELECT " + key + ", " + item + ", " + article + ", 'P' || (" + k +
      " % 3), 'S', CASE WHEN " + quoted + " THEN 'CTZ' || " + padded(b, i, 6) +
      " ELSE '' END, CASE WHEN " + quoted + " THEN " + item + " ELSE '' END FROM seq WHERE " + i +
      " % 4 <> 0");
  run("INSERT INTO CTZ (CNSCTZ, COMPANIA, BODEGA, NRO_CTZ) " + numbers(requisitions) +
      "SELECT 'CTZ' || " + padded(b, "n", 6) + ", 'C01', '01', " + padded(b, "n", 8) +
      " FROM seq WHERE n % 4 >= 2");
  run("INSERT INTO OCP (CNSOCP, COMPANIA, BODEGA, NRO_OC, ESTADO) " + numbers(requisitions) +
      "SELECT 'OC' || " + padded(b, "n", 6) + ", 'C01', '01', " + padded(b, "n", 8) +
      ", '1' FROM seq WHERE n % 8 = 3");
  run("INSERT INTO OCPI (CNSOCP, ITEM_OC, ARTICULO, Q_ORDENADA, Q_RECIBIDA, CNSCTZ, ITEM_CTZ) " +
      numbers(items) + "SELECT 'OC' || " + padded(b, i, 6) + ", " + item + ", " + article +
      ", 5, CASE WHEN " + i + " % 16 = 3 AND " + k + " = 9 THEN 5 ELSE 0 END, 'CTZ' || " +
      padded(b, i, 6) + ", " + item + " FROM seq WHERE " + i + " % 8 = 3");
  run("INSERT INTO RMR (CNSRMR, COMPANIA, BODEGA, RMR) " + numbers(requisitions) +
      "SELECT 'RM' || " + padded(b, "n", 6) + ", 'C01', '01', " + padded(b, "n", 8) +
      " FROM seq WHERE n % 16 = 3");
  run("INSERT INTO RMRI (CNSRMR, ITEM_RMR, CNSOCP, ITEM_OC, ARTICULO, Q_RECIBIDA) " +
      numbers(requisitions) + "SELECT 'RM' || " + padded(b, "n", 6) + ", '0001', 'OC' || " +
      padded(b, "n", 6) + ", '0010', 'A0009', 5 FROM seq WHERE n % 16 = 3");
  run("INSERT INTO PRO (CNSPRO, IDTERCERO, RAZONSOCIAL) VALUES (1, 'P0', 'Proveedor Cero'), "
      "(2, 'P1', 'Proveedor Uno'), (3, 'P2', 'Proveedor Dos')");
  if (st.ok()) st = db::createSchema(gxdata::allTables());  // the indexes dropped above
  run("ANALYZE");
  return st;
}

}  // namespace querydata
