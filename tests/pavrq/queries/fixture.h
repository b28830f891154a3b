// A fresh database for the query tests: user "ana" signed in at company "C01", warehouse "01",
// and builders of requisitions, items, assignments and the documents that follow an assignment
// (quotation, purchase order and its item, receipt and its item).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../core/procedure_fixture.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "runtime/date.h"

namespace querytest {

using pavrqtest::runProcedure;

class QueryTest : public pavrqtest::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    if (HasFatalFailure()) return;
    GLO::CIAUSR = "C01";
    GLO::BODEGA = "01";
    GLO::ESTADORQU = "";
  }
  void TearDown() override { GLO::ESTADORQU = ""; }

  static void addRequisition(const std::string& key, const char* number, const char* state,
                             const char* warehouse = "01", const char* company = "C01") {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    RQU.COMPANIA = company;
    RQU.BODEGA = warehouse;
    RQU.NRO_RQU = number;
    RQU.TIPO_REQ = "S";
    RQU.F_SOLICITUD = rt::dateOf(2026, 3, 15);
    RQU.F_REQUERIDA = rt::dateOf(2026, 4, 1);
    RQU.USUARIO = "E001";
    RQU.NRO_COTIZ = 1;
    RQU.ESTADO = state;
    ok(RQU.insert());
  }
  static void addItem(const std::string& key, const char* item, const char* article = "ART-1") {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = article;
    RQUI.DESCRIPCION = std::string("Articulo ") + article;
    RQUI.UPG = "FE";
    RQUI.COMPRADOR = "MROD";
    RQUI.VIA = "TER";
    RQUI.Q_SOLICITADA = 5;
    ok(RQUI.insert());
  }
  // An assignment of an item to a supplier; `quotation` (a CTZ key) blank while none exists.
  static void addAssignment(const std::string& key, const char* item, const char* supplier,
                            const char* quotation = "", const char* quotationItem = "",
                            const char* article = "ART-1") {
    gxdata::RQUZ_Table RQUZ;
    RQUZ.CNSRQU = key;
    RQUZ.ITEM_RQU = item;
    RQUZ.ARTICULO = article;
    RQUZ.IDTERCERO = supplier;
    RQUZ.TIPO_REQ = "S";
    RQUZ.CNSCTZ = quotation;
    RQUZ.ITEM_CTZ = quotationItem;
    ok(RQUZ.insert());
  }
  static void addSupplier(const char* code, const char* name) {
    static int32_t number = 0;
    gxdata::PRO_Table PRO;
    PRO.CNSPRO = ++number;
    PRO.IDTERCERO = code;
    PRO.RAZONSOCIAL = name;
    ok(PRO.insert());
  }
  static void addQuotation(const char* key, const char* number) {
    gxdata::CTZ_Table CTZ;
    CTZ.CNSCTZ = key;
    CTZ.COMPANIA = "C01";
    CTZ.BODEGA = "01";
    CTZ.NRO_CTZ = number;
    ok(CTZ.insert());
  }
  // A purchase order (key = number) with no items.
  static void addOrder(const char* key) {
    gxdata::OCP_Table OCP;
    OCP.CNSOCP = key;
    OCP.COMPANIA = "C01";
    OCP.BODEGA = "01";
    OCP.NRO_OC = key;
    OCP.ESTADO = "1";
    ok(OCP.insert());
  }
  // An item of order `order` made from quotation item (quotation, quotationItem).
  static void addOrderItem(const char* order, const char* item, const char* quotation,
                           const char* quotationItem, double received) {
    gxdata::OCPI_Table OCPI;
    OCPI.CNSOCP = order;
    OCPI.ITEM_OC = item;
    OCPI.ARTICULO = "ART-1";
    OCPI.Q_ORDENADA = 5;
    OCPI.Q_RECIBIDA = received;
    OCPI.CNSCTZ = quotation;
    OCPI.ITEM_CTZ = quotationItem;
    ok(OCPI.insert());
  }
  // A receipt (key = number) with one item receiving order item (order, orderItem).
  static void addReceipt(const char* key, const char* item, const char* order,
                         const char* orderItem) {
    gxdata::RMR_Table RMR;
    RMR.CNSRMR = key;
    RMR.COMPANIA = "C01";
    RMR.BODEGA = "01";
    RMR.RMR = key;
    ok(RMR.insert());
    gxdata::RMRI_Table RMRI;
    RMRI.CNSRMR = key;
    RMRI.ITEM_RMR = item;
    RMRI.CNSOCP = order;
    RMRI.ITEM_OC = orderItem;
    RMRI.ARTICULO = "ART-1";
    RMRI.Q_RECIBIDA = 5;
    ok(RMRI.insert());
  }
};

}  // namespace querytest
