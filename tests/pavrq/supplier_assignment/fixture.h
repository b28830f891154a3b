// A fresh database for the supplier assignment tests: user "ana" signed in at company "C01",
// warehouse "01" with every right on the assignment window; supply
// group "FE" served by five suppliers, group "EL" by none, route "TER"; and a requisition with
// two items of FE and one of EL. Readers of what the assignment wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/procedure_fixture.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/assignment/supplier_assignment.h"
#include "runtime/date.h"

namespace asgtest {

using pavrqtest::RecordingDisplay;
using pavrqtest::runProcedure;

inline const rt::Date kToday = rt::dateOf(2026, 3, 15);
inline constexpr const char* kRequisition = "C01S1012026031543200001";
inline constexpr const char* kWindowName = "pavrq:ParAsgRQU";
inline constexpr const char* kGlobalTitle = " Asignacion Global de Requisiciones";
inline constexpr const char* kByItemTitle = " Asignacion por Items de Requisiciones";
inline const std::vector<std::string> kFeSuppliers{"P001", "P002", "P003", "P004", "P005"};

struct StoredItem {
  std::string group, route, state;
};
struct StoredHeader {
  std::string state;
  int quotations = 0;
  rt::Date purchasing = 0;
};

class AssignmentTest : public pavrqtest::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    if (HasFatalFailure()) return;
    GLO::CIAUSR = "C01";
    GLO::IDSEDE = "S1";
    GLO::BODEGA = "01";
    GLO::TREG = 0;
    rt::setFixedClock(kToday, rt::timeOf(12, 0, 0));
    allow(kWindowName, pavrqtest::kAllRights);
    addGroup("FE");
    addGroup("EL");
    int rank = 0;
    for (const std::string& s : kFeSuppliers) {
      addSupplier(s);
      addServes("FE", s, ++rank);
    }
    addRoute("TER");
    addRoute("AER");
    addRequisition(kRequisition, 3);
    addItem(kRequisition, "0001", "A001", "FE");
    addItem(kRequisition, "0002", "A002", "FE");
    addItem(kRequisition, "0003", "A003", "EL");
  }
  void TearDown() override { rt::setFixedClock(0, 0); }

  static void addGroup(const char* group) {
    gxdata::GSA_Table GSA;
    GSA.COMPANIA = "C01";
    GSA.BODEGA = "01";
    GSA.UPG = group;
    GSA.DESCRIPCION = std::string("Grupo ") + group;
    ok(GSA.insert());
  }
  static void addSupplier(const std::string& code) {
    static int32_t number = 0;
    gxdata::PRO_Table PRO;
    PRO.CNSPRO = ++number;
    PRO.IDTERCERO = code;
    PRO.RAZONSOCIAL = "Proveedor " + code;
    ok(PRO.insert());
  }
  static void addServes(const char* group, const std::string& supplier, double rank,
                        const char* warehouse = "01") {
    gxdata::GSAP_Table GSAP;
    GSAP.COMPANIA = "C01";
    GSAP.BODEGA = warehouse;
    GSAP.UPG = group;
    GSAP.IDTERCERO = supplier;
    GSAP.INDICE = rank;
    ok(GSAP.insert());
  }
  static void addRoute(const char* code) {
    gxdata::VIA_Table VIA;
    VIA.VIA = code;
    VIA.DESCRIPCION = std::string("Via ") + code;
    ok(VIA.insert());
  }
  static void addRequisition(const std::string& key, int quotations) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    RQU.COMPANIA = "C01";
    RQU.BODEGA = "01";
    RQU.NRO_RQU = "00000001";
    RQU.TIPO_REQ = "S";
    RQU.F_SOLICITUD = kToday;
    RQU.NRO_COTIZ = static_cast<int16_t>(quotations);
    RQU.ESTADO = "1";
    ok(RQU.insert());
  }
  static void addItem(const std::string& key, const char* item, const char* article,
                      const char* group, const char* route = "AER") {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = article;
    RQUI.DESCRIPCION = std::string("Articulo ") + article;
    RQUI.UPG = group;
    RQUI.VIA = route;
    RQUI.COMPRADOR = "E001";
    RQUI.TRAMITE = "1";
    ok(RQUI.insert());
  }

  // The caller's part (the assignment list): the requisition, and for the by-item form the
  // item, in their buffers; the form, group and route in the module variables.
  static void prepare(const char* form, const char* group, const char* route,
                      const char* item = "0001") {
    auto& RQU = gxdata::RQU();
    RQU.clear();
    RQU.CNSRQU = kRequisition;
    ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
    auto& RQUI = gxdata::RQUI();
    RQUI.clear();
    RQUI.CNSRQU = kRequisition;
    RQUI.ITEM_RQU = item;
    ASSERT_TRUE(RQUI.get(RQUI.RQUILLAVE).ok());
    GLO::TIPASIG = form;
    GLO::UPG = group;
    GLO::VIA = route;
  }

  static uint8_t run(rt::ScriptDisplay& script) {
    return runProcedure(script, pavrq::ParAsgRQU, gxdata::kNoRequest);
  }

  // The suppliers an item is assigned to, in key order, each as "supplier group route buyer".
  static std::vector<std::string> assignments(const char* item,
                                              const std::string& key = kRequisition) {
    gxdata::RQUZ_Table RQUZ;
    RQUZ.CNSRQU = key;
    RQUZ.ITEM_RQU = item;
    std::vector<std::string> out;
    if (!RQUZ.set(RQUZ.RQUZLLAVE, 2).ok()) return out;
    while (RQUZ.next().ok() && RQUZ.CNSRQU == key && RQUZ.ITEM_RQU == item)
      out.push_back(RQUZ.IDTERCERO.str() + " " + RQUZ.UPG.str() + " " + RQUZ.VIA.str() + " " +
                    RQUZ.COMPRADOR.str() + " " + RQUZ.TIPO_REQ.str());
    return out;
  }
  static StoredItem item(const char* number, const std::string& key = kRequisition) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = number;
    if (!RQUI.get(RQUI.RQUILLAVE).ok()) return {};
    return {RQUI.UPG.str(), RQUI.VIA.str(), RQUI.TRAMITE.str()};
  }
  static StoredHeader header(const std::string& key = kRequisition) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    if (!RQU.get(RQU.RQULLAVE0).ok()) return {};
    return {RQU.ESTADO.str(), RQU.NRO_COTIZ, RQU.F_COMPRAS};
  }
};

// The supplier rows a list shows by its first cells: {"P001"}, {"P003"}.
inline std::vector<std::vector<std::string>> suppliersShown(std::vector<std::string> codes) {
  std::vector<std::vector<std::string>> rows;
  for (std::string& c : codes) rows.push_back({std::move(c)});
  return rows;
}

}  // namespace asgtest
