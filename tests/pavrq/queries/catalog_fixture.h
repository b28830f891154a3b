// A fresh database for the supplier and article queries: user "ana" signed in at company
// "C01", site "S1", warehouse "01" on 15.03.2026 at noon with every right on the six queries,
// and small builders of articles, supply groups, suppliers, requisitions, assignments,
// quotations, purchase orders and stock balances.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "../core/procedure_fixture.h"
#include "db/database.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/queries/queries.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/window/window.h"

namespace querytest {

using pavrqtest::runProcedure;

// The clock is fixed to this day, requisitions carry it as their request date, and it falls in the
// year 2026 and month "03" that addStock writes by default, so these have to change together.
inline const rt::Date kToday = rt::dateOf(2026, 3, 15);

// The defaults describe an article in the warehouse that SetUp signs in to, so a test names only
// the fields it is about, as in {.warehouse = "02"} for an article elsewhere.
struct ArticleRow {
  const char* company = "C01";
  const char* warehouse = "01";
  const char* group = "";
  const char* type = "U";
  const char* description = "";
};

class CatalogQueryTest : public pavrqtest::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // grants below would run on a fixture that was never set up.
    if (HasFatalFailure()) return;
    GLO::CIAUSR = "C01";
    GLO::IDSEDE = "S1";
    GLO::BODEGA = "01";
    // These globals outlive a test, so they are cleared to keep a value typed or chosen in one
    // test from reaching the next.
    GLO::STRING = "";
    GLO::IDTERCERO = "";
    rt::setFixedClock(kToday, rt::timeOf(12, 0, 0));
    for (const char* p : {"Pavrq:SlcPROGSAP", "Pavrq:SlcPROasg", "Pavrq:SlcARTGSAP",
                          "Pavrq:SlcGSAGSAP", "Pavrq:SlcART", "Pavrq:SlcARTqvia"})
      allow(p, pavrqtest::kAllRights);
  }
  void TearDown() override { rt::setFixedClock(0, 0); }

  static void addArticle(const char* code, const ArticleRow& row = {}) {
    // The counter runs on across the tests of a process, so keys stay distinct but no test can
    // count on a particular number. ArticleQueriesBig fills CNSART from 1000 upward by itself, so
    // numbers from here must stay below that there.
    static int32_t number = 0;
    gxdata::ART_Table ART;
    ART.CNSART = ++number;
    ART.COMPANIA = row.company;
    ART.BODEGA = row.warehouse;
    ART.ARTICULO = code;
    // Only the first character is tested, so the pointer must not be null. An empty description
    // becomes one made from the code: "A1" gives "Articulo A1".
    ART.DESCRIPCION =
        *row.description ? std::string(row.description) : "Articulo " + std::string(code);
    ART.UPG = row.group;
    ART.TIPO = row.type;
    ART.MARCA = "Acme";
    ok(ART.insert());
  }
  static void addGroup(const char* group, const char* description, const char* buyer = "E001",
                       const char* warehouse = "01") {
    gxdata::GSA_Table GSA;
    GSA.COMPANIA = "C01";
    GSA.BODEGA = warehouse;
    GSA.UPG = group;
    GSA.DESCRIPCION = description;
    GSA.COMPRADOR = buyer;
    ok(GSA.insert());
  }
  static void addSupplier(const char* code, const char* name, const char* phone = "555-0101") {
    static int32_t number = 0;
    gxdata::PRO_Table PRO;
    PRO.CNSPRO = ++number;
    PRO.IDTERCERO = code;
    PRO.RAZONSOCIAL = name;
    PRO.NIT = std::string("NIT-") + code;
    PRO.TELEFONOS = phone;
    PRO.DIRECCION = "Calle 1";
    ok(PRO.insert());
  }
  static void addSupplierOfGroup(const char* group, const char* supplier, double rank,
                                 const char* company = "C01", const char* warehouse = "01") {
    gxdata::GSAP_Table GSAP;
    GSAP.COMPANIA = company;
    GSAP.BODEGA = warehouse;
    GSAP.UPG = group;
    GSAP.IDTERCERO = supplier;
    GSAP.INDICE = rank;
    ok(GSAP.insert());
  }
  static void addContact(const char* supplier, const char* id, const char* name) {
    gxdata::PROT_Table PROT;
    PROT.IDTERCERO = supplier;
    PROT.IDCONTACTO = id;
    PROT.NOMBRE = name;
    PROT.TELEFONO = "300";
    PROT.EMAIL = std::string(id) + "@example.com";
    PROT.SEXO = "F";
    ok(PROT.insert());
  }
  // The key ties items and assignments to the requisition, while the number is what the lists
  // show: K1 appears as R-1.
  static void addRequisition(const char* key, const char* number, const char* company = "C01",
                             const char* warehouse = "01") {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    RQU.COMPANIA = company;
    RQU.BODEGA = warehouse;
    RQU.NRO_RQU = number;
    RQU.TIPO_REQ = "S";
    RQU.ESTADO = "2";
    RQU.F_SOLICITUD = kToday;
    ok(RQU.insert());
  }
  static void addItem(const char* key, const char* item, const char* article, double quantity) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = article;
    RQUI.DESCRIPCION = std::string("Item ") + article;
    RQUI.Q_SOLICITADA = quantity;
    ok(RQUI.insert());
  }
  // An assignment; with a quotation key, the quotation item it went into.
  static void addAssignment(const char* key, const char* item, const char* article,
                            const char* supplier, const char* quotation = "",
                            const char* quotationItem = "") {
    // The supplier is stored without a look at PRO, which lets a test assign one that PRO does not
    // hold. Blank quotation fields stand for an assignment not yet quoted.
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
  static void addQuotation(const char* key, const char* number) {
    gxdata::CTZ_Table CTZ;
    CTZ.CNSCTZ = key;
    CTZ.COMPANIA = "C01";
    CTZ.BODEGA = "01";
    CTZ.NRO_CTZ = number;
    ok(CTZ.insert());
  }
  // A purchase order with one item made from a quotation item.
  static void addOrder(const char* key, const char* number, const char* quotation,
                       const char* quotationItem, const char* orderItem = "0001") {
    gxdata::OCP_Table OCP;
    OCP.CNSOCP = key;
    OCP.COMPANIA = "C01";
    OCP.BODEGA = "01";
    OCP.NRO_OC = number;
    ok(OCP.insert());
    gxdata::OCPI_Table OCPI;
    OCPI.CNSOCP = key;
    OCPI.ITEM_OC = orderItem;
    // The order reaches an assignment only through this quotation key and item: O1 made from Q1
    // item 0001 shows as OC-1 beside the assignment that holds the same pair.
    OCPI.CNSCTZ = quotation;
    OCPI.ITEM_CTZ = quotationItem;
    ok(OCPI.insert());
  }
  // The three amounts are all doubles, so their order matters: addStock("A1", 0, 7, 0) sets the
  // stock to 7, not the initial quantity or the cost. Company and warehouse are fixed, so articles
  // of another warehouse get no balance here.
  static void addStock(const char* article, double initial, double stock, double cost,
                       const char* month = "03") {
    gxdata::SAI_Table SAI;
    SAI.COMPANIA = "C01";
    SAI.BODEGA = "01";
    SAI.ARTICULO = article;
    SAI.ANO = "2026";
    SAI.MES = month;
    SAI.Q_INICIAL = initial;
    SAI.EXIST = stock;
    SAI.COSTO = cost;
    ok(SAI.insert());
  }
};

// An expectation that records the rows read since `from` when the window next waits.
inline std::function<std::string(rt::Window&)> rowsReadSince(const uint64_t& from, uint64_t& read) {
  // Both variables are held by reference and must outlive the script's run. The start is read only
  // when the step runs, so a mark earlier in the same script counts: marked at 100 and now at 121
  // gives 21. The empty string means the expectation holds, so the limit is checked by the test
  // afterwards.
  return [&from, &read](rt::Window&) {
    read = db::rowsReadOnThisThread() - from;
    return std::string();
  };
}
// Goes just before the action to be measured, so that rows read by earlier steps are left out.
// What a window reads while opening comes before any step, so for that the test sets the start
// itself before running the procedure.
inline std::function<std::string(rt::Window&)> mark(uint64_t& at) {
  return [&at](rt::Window&) {
    at = db::rowsReadOnThisThread();
    return std::string();
  };
}

}  // namespace querytest
