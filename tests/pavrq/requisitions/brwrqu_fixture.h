// A fresh database for the requisition browse, with the user, place and clock of brwrqu_data.h,
// and small builders for requisitions, items, articles, the requisition counter, stock
// balances (SAI) and purchase orders (OCP / OCPI).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "brwrqu_data.h"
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

namespace brwrqutest {

inline constexpr const char* kTitle = "Requisiciones";
inline constexpr const char* kBrowseName = "pavrq:BrwRQU";
using brwrqudata::grantAll;
using brwrqudata::kToday;
using brwrqudata::signIn;

class BrwRQUTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ok(db::createSchema(gxdata::allTables()));
    ok(db::createSchema(keoserv::keoservTables()));
    ok(grantAll());
    signIn();
  }
  void TearDown() override { rt::setFixedClock(0, 0); }

  // Fails the test at once when a write of the fixture is refused.
  static void ok(const db::Status& st) { ASSERT_TRUE(st.ok()) << st.text(); }

  static void addRequisition(const std::string& key, const char* number, const char* state = "1",
                             const char* company = "C01", const char* warehouse = "01") {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    RQU.COMPANIA = company;
    RQU.BODEGA = warehouse;
    RQU.NRO_RQU = number;
    RQU.TIPO_REQ = "S";
    RQU.F_SOLICITUD = kToday;
    RQU.F_REQUERIDA = rt::dateOf(2026, 4, 1);
    RQU.USUARIO = "E001";
    RQU.NRO_COTIZ = 2;
    RQU.ESTADO = state;
    ok(RQU.insert());
  }
  // An item; its cost centre narrows its stock.
  static void addItem(const std::string& key, const char* item, const char* article,
                      double requested, const char* costCentre = "") {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = article;
    RQUI.DESCRIPCION = std::string("Articulo ") + article;
    RQUI.Q_SOLICITADA = requested;
    RQUI.Q_ORDENADA = 999;  // never shown: the list shows what purchase orders still owe
    RQUI.CCOSTO = costCentre;
    ok(RQUI.insert());
  }
  // The company's counter of requisition numbers: the last number given, four digits.
  static void addConsecutive(int32_t last) {
    gxdata::GCSS_Table GCSS;
    GCSS.COMPANIA = "C01";
    GCSS.PREFIJO = "RQU";
    GCSS.ULTIMO = last;
    GCSS.LONGITUD = 4;
    ok(GCSS.insert());
  }
  static void addArticle(const char* code, const char* description) {
    gxdata::ART_Table ART;
    ART.COMPANIA = "C01";
    ART.BODEGA = "01";
    ART.ARTICULO = code;
    ART.DESCRIPCION = description;
    ART.UNIDAD = "UND";
    ok(ART.insert());
  }
  // A balance of `article` in the warehouse for a period and cost centre.
  static void addStock(const char* warehouse, const char* article, const char* year,
                       const char* month, const char* costCentre, double stock) {
    gxdata::SAI_Table SAI;
    SAI.COMPANIA = "C01";
    SAI.BODEGA = warehouse;
    SAI.ARTICULO = article;
    SAI.ANO = year;
    SAI.MES = month;
    SAI.CCOSTO = costCentre;
    SAI.EXIST = stock;
    ok(SAI.insert());
  }
  // A purchase order of the warehouse with one item still owing ordered - received.
  static void addOrder(const char* key, const char* warehouse, const char* article, double ordered,
                       double received, const char* state = "1") {
    gxdata::OCP_Table OCP;
    OCP.CNSOCP = key;
    OCP.COMPANIA = "C01";
    OCP.BODEGA = warehouse;
    OCP.NRO_OC = key;
    OCP.ESTADO = state;
    ok(OCP.insert());
    gxdata::OCPI_Table OCPI;
    OCPI.CNSOCP = key;
    OCPI.ITEM_OC = "0001";
    OCPI.ARTICULO = article;
    OCPI.Q_ORDENADA = ordered;
    OCPI.Q_RECIBIDA = received;
    ok(OCPI.insert());
  }

  // The stored state of a requisition; "(none)" when the table has no such row.
  static std::string storedState(const std::string& key) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    return RQU.get(RQU.RQULLAVE0).ok() ? std::string(RQU.ESTADO.clipped()) : "(none)";
  }
  static int storedItems(const std::string& key) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    int n = 0;
    if (RQUI.set(RQUI.RQUILLAVE, 1).ok())
      while (RQUI.next().ok() && RQUI.CNSRQU == key) ++n;
    return n;
  }
  // Writes a requisition's row as another user would, while the browse is open.
  static void setStoredState(const std::string& key, const char* state) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    ok(RQU.get(RQU.RQULLAVE0));
    RQU.ESTADO = state;
    ok(RQU.update());
  }
  static void removeStored(const std::string& key) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    ok(RQU.get(RQU.RQULLAVE0));
    ok(RQU.remove());
  }

  // Runs the browse under `request` against the script; answers GLOBALRESPONSE.
  static uint8_t runBrowse(rt::ScriptDisplay& s, uint8_t request = gxdata::kNoRequest) {
    gxdata::GLOBALREQUEST = request;
    rt::ScopedDisplay use(s);
    pavrq::BrwRQU();
    return gxdata::GLOBALRESPONSE;
  }

  testsupport::TestDatabase tdb;
};

// An expectation step that does something to the database when the window next waits (another
// user working meanwhile); it never fails.
template <class F>
std::function<std::string(rt::Window&)> meanwhile(F f) {
  return [f](rt::Window&) {
    f();
    return std::string();
  };
}

}  // namespace brwrqutest
