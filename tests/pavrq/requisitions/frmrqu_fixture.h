// A fresh database for the requisition header form: user "ana" of group "COMP" with every right
// on the form, company "C01", site "S1", warehouse "01", the clock fixed on 15.03.2026, two
// employees (E001 a buyer), and small builders for consecutives, requisitions and items.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "keoserv/admin.h"
#include "keoserv/tables.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/date.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"
#include "support/test_database.h"

namespace frmrqutest {

inline constexpr const char* kInsertTitle = "Insertando Requisición";
inline constexpr const char* kChangeTitle = "Cambiando  Requisición";
inline const rt::Date kToday = rt::dateOf(2026, 3, 15);
inline constexpr rt::Time kNoon = rt::timeOf(12, 0, 0);

// What the table holds for one requisition.
struct StoredRequisition {
  bool found = false;
  std::string number, kind, state, company, warehouse, requester, directCharge;
  rt::Date requested = 0, needed = 0;
  int16_t quotations = 0;
};

class FrmRQUTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ok(db::createSchema(gxdata::allTables()));
    ok(db::createSchema(keoserv::keoservTables()));
    KEO::USUARIO = "ana";
    KEO::APLICACION = "PAVRQ";
    KEO::GRUPO = "COMP";
    ok(keoserv::saveGroup("COMP", "Compras"));
    ok(keoserv::saveUser("ana", "Ana", "COMP", "", true));
    ok(keoserv::setGroupRights("PAVRQ", "pavrq:FrmRQU", "COMP", {1, 1, 1, 0}));
    GLO::CIAUSR = "C01";
    GLO::IDSEDE = "S1";
    GLO::BODEGA = "01";
    GLO::PREFIJOCNS = "";
    rt::setFixedClock(kToday, kNoon);
    addEmployee("E001", "PEREZ", "ANA", "COMPRADOR");
    addEmployee("E002", "GOMEZ", "LUIS", "");
    gxdata::GLOBALREQUEST = gxdata::kNoRequest;
    gxdata::GLOBALRESPONSE = gxdata::kNoResponse;
  }
  void TearDown() override { rt::setFixedClock(0, 0); }

  // Fails the test at once when a write of the fixture is refused.
  static void ok(const db::Status& st) { ASSERT_TRUE(st.ok()) << st.text(); }

  static void addEmployee(const char* code, const char* surnames, const char* names,
                          const char* category) {
    gxdata::FUN_Table FUN;
    FUN.IDFUNCIONARIO = code;
    FUN.APELLIDOS = surnames;
    FUN.NOMBRES = names;
    FUN.CATEGORIA = category;
    FUN.COMPANIA = "C01";
    ok(FUN.insert());
  }
  // The company's counter of `prefix`: the last number given and the digits of a number.
  static void addConsecutive(const char* prefix, int32_t last, int16_t digits) {
    gxdata::GCSS_Table GCSS;
    GCSS.COMPANIA = "C01";
    GCSS.PREFIJO = prefix;
    GCSS.ULTIMO = last;
    GCSS.LONGITUD = digits;
    ok(GCSS.insert());
  }
  static int32_t lastConsecutive(const char* prefix) {
    gxdata::GCSS_Table GCSS;
    GCSS.COMPANIA = "C01";
    GCSS.PREFIJO = prefix;
    return GCSS.get(GCSS.GCSSLLAVE).ok() ? GCSS.ULTIMO : -1;
  }
  static void addRequisition(const std::string& key, const char* number, const char* kind = "S",
                             const char* directCharge = "") {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    RQU.COMPANIA = "C01";
    RQU.BODEGA = "01";
    RQU.NRO_RQU = number;
    RQU.TIPO_REQ = kind;
    RQU.CARGOD = directCharge;
    RQU.F_SOLICITUD = kToday;
    RQU.USUARIO = "E001";
    RQU.NRO_COTIZ = 2;
    RQU.ESTADO = "1";
    ok(RQU.insert());
  }
  static void addItem(const std::string& key, const char* item) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = "ART-1";
    ok(RQUI.insert());
  }

  static StoredRequisition stored(const std::string& key) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    StoredRequisition r;
    if (!RQU.get(RQU.RQULLAVE0).ok()) return r;
    r.found = true;
    r.number = RQU.NRO_RQU.clipped();
    r.kind = RQU.TIPO_REQ.clipped();
    r.state = RQU.ESTADO.clipped();
    r.company = RQU.COMPANIA.clipped();
    r.warehouse = RQU.BODEGA.clipped();
    r.requester = RQU.USUARIO.clipped();
    r.directCharge = RQU.CARGOD.clipped();
    r.requested = RQU.F_SOLICITUD;
    r.needed = RQU.F_REQUERIDA;
    r.quotations = RQU.NRO_COTIZ;
    return r;
  }
  static int storedCount() {
    gxdata::RQU_Table RQU;
    int n = 0;
    if (RQU.set(RQU.RQULLAVE0).ok())
      while (RQU.next().ok()) ++n;
    return n;
  }

  // The key the form makes at the fixed clock: company, site, warehouse, date, clock, "1".
  static std::string keyAt(rt::Time t) { return "C01S10120260315" + std::to_string(t) + "1"; }

  // Runs the form under `request`; for change and view the requisition `key` is read into the
  // buffer first, as the browse leaves it. Answers GLOBALRESPONSE.
  static uint8_t runForm(rt::ScriptDisplay& s, uint8_t request, const std::string& key = "") {
    auto& RQU = gxdata::RQU();
    RQU.clear();
    if (request != gxdata::kInsert) {
      RQU.CNSRQU = key;
      EXPECT_TRUE(RQU.get(RQU.RQULLAVE0).ok()) << key;
    }
    gxdata::GLOBALREQUEST = request;
    rt::ScopedDisplay use(s);
    pavrq::FrmRQU();
    return gxdata::GLOBALRESPONSE;
  }

  testsupport::TestDatabase tdb;
};

}  // namespace frmrqutest
