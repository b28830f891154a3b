// A fresh database for the tests of the requisition browse and its two forms: user "ana" signed
// in at company "C01", site "S1", warehouse "01" on 15.03.2026 at noon with every right on the
// three (session.h), and small builders and readers of requisitions, items, articles,
// employees and the company's counters.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../core/procedure_fixture.h"
#include "gxdata/tables.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/date.h"
#include "runtime/window/window.h"
#include "session.h"

namespace rqutest {

using pavrqtest::RecordingDisplay;
using pavrqtest::runProcedure;

// What the table holds for one requisition.
struct StoredRequisition {
  bool found = false;
  std::string number, kind, state, company, warehouse, requester, directCharge;
  rt::Date requested = 0, needed = 0;
  int16_t quotations = 0;
};

// The columns of a requisition a test sets; the builder writes the rest as a registered stock
// requisition of the user's warehouse, asked by E001 today for 01.04.2026, with two quotations.
struct RequisitionRow {
  const char* kind = "S";
  const char* state = "1";
  const char* company = "C01";
  const char* warehouse = "01";
  const char* directCharge = "";
};

class RequisitionTest : public pavrqtest::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    if (HasFatalFailure()) return;
    enterWarehouse();
    ok(grantRequisitionRights());
  }
  void TearDown() override { rt::setFixedClock(0, 0); }

  static void addRequisition(const std::string& key, const char* number,
                             const RequisitionRow& row = {}) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    RQU.COMPANIA = row.company;
    RQU.BODEGA = row.warehouse;
    RQU.NRO_RQU = number;
    RQU.TIPO_REQ = row.kind;
    RQU.CARGOD = row.directCharge;
    RQU.F_SOLICITUD = kToday;
    RQU.F_REQUERIDA = rt::dateOf(2026, 4, 1);
    RQU.USUARIO = "E001";
    RQU.NRO_COTIZ = 2;
    RQU.ESTADO = row.state;
    ok(RQU.insert());
  }
  // An item; its cost centre narrows its stock in the browse.
  static void addItem(const std::string& key, const char* item, const char* article = "A002",
                      double requested = 0, const char* costCentre = "") {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = article;
    RQUI.DESCRIPCION = std::string("Articulo ") + article;
    RQUI.Q_SOLICITADA = requested;
    RQUI.Q_ORDENADA = 999;  // never shown: the browse shows what purchase orders still owe
    RQUI.CCOSTO = costCentre;
    ok(RQUI.insert());
  }
  static void addArticle(const char* code, const char* description, const char* group = "",
                         const char* unit = "UND") {
    static int32_t number = 0;
    gxdata::ART_Table ART;
    ART.CNSART = ++number;
    ART.COMPANIA = "C01";
    ART.BODEGA = "01";
    ART.ARTICULO = code;
    ART.DESCRIPCION = description;
    ART.UPG = group;
    ART.UNIDAD = unit;
    ok(ART.insert());
  }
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

  // Runs the item form under `request` over the items of `requisition`, with item `item` in
  // the buffer unless it inserts, as the requisition browse calls it.
  static uint8_t runItemForm(rt::ScriptDisplay& s, uint8_t request, const std::string& requisition,
                             const char* item) {
    auto& RQU = gxdata::RQU();
    RQU.clear();
    RQU.CNSRQU = requisition;
    EXPECT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
    auto& RQUI = gxdata::RQUI();
    RQUI.clear();
    if (request != gxdata::kInsert) {
      RQUI.CNSRQU = requisition;
      RQUI.ITEM_RQU = item;
      EXPECT_TRUE(RQUI.get(RQUI.RQUILLAVE).ok()) << item;
    }
    return runProcedure(s, pavrq::FrmRQUI, request);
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
  // The item numbers of a requisition, in item order.
  static std::vector<std::string> storedItems(const std::string& key) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    std::vector<std::string> items;
    if (RQUI.set(RQUI.RQUILLAVE, 1).ok())
      while (RQUI.next().ok() && RQUI.CNSRQU == key) items.emplace_back(RQUI.ITEM_RQU.clipped());
    return items;
  }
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

}  // namespace rqutest
