// A fresh database for the quotation tests: the requisition fixture's user and warehouse, every
// right on the three quotation procedures, the counter "CTZ", suppliers P1 and P2, and builders
// of pending assignments with their requisitions and items; readers of what a run wrote.
#pragma once

#include <string>
#include <vector>

#include "../requisitions/fixture.h"
#include "pavrq/quotations/quotations.h"

namespace ctztest {

using rqutest::RecordingDisplay;
using rqutest::runProcedure;

inline constexpr const char* kWindowTitle = "Generación de Cotizaciones";
inline constexpr const char* kCriteriaTitle = "Seleccion de Campos de Clasificacion";
inline constexpr const char* kFieldTitle = "Asignar Clasificacion";

// The fields of an assignment that decide its quotation.
struct Assignment {
  const char* requisition;  // key; its number is the key too
  const char* item = "0001";
  const char* article = "A001";
  const char* buyer = "E001";
  const char* supplier = "P1";
  const char* route = "V1";
  const char* group = "G1";
  const char* kind = "S";
};

struct StoredQuotation {
  std::string key, number, supplier, route, buyer, kind;
  rt::Date date = 0, due = 0;
  std::vector<std::string> items;  // "0001:A001:<requisition key>:<item>"
};

class QuotationTest : public rqutest::RequisitionTest {
 protected:
  void SetUp() override {
    RequisitionTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* p : {"pavrq:WinGenCTZ", "pavrq:winclaRQUZ", "pavrq:FrmQCLRQUZ"})
      allow(p, pavrqtest::kAllRights);
    addConsecutive("CTZ", 0, 4);
    addSupplier("P1", "Papeleria Uno");
    addSupplier("P2", "Papeleria Dos");
    GLO::QCL.clear();
  }

  static void addSupplier(const char* code, const char* name) {
    static int32_t number = 0;
    gxdata::PRO_Table PRO;
    PRO.CNSPRO = ++number;
    PRO.IDTERCERO = code;
    PRO.RAZONSOCIAL = name;
    ok(PRO.insert());
  }

  // The assignment, with its requisition (once) and item (once).
  static void addAssignment(const Assignment& a, double quantity = 5) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = a.requisition;
    if (!RQU.get(RQU.RQULLAVE0).ok()) addRequisition(a.requisition, a.requisition);
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = a.requisition;
    RQUI.ITEM_RQU = a.item;
    if (!RQUI.get(RQUI.RQUILLAVE).ok()) {
      addItem(a.requisition, a.item, a.article, quantity);
      RQUI.CNSRQU = a.requisition;
      RQUI.ITEM_RQU = a.item;
      ok(RQUI.get(RQUI.RQUILLAVE));
      RQUI.UNDCIAL = "UND";
      ok(RQUI.update());
    }
    gxdata::RQUZ_Table RQUZ;
    RQUZ.CNSRQU = a.requisition;
    RQUZ.ITEM_RQU = a.item;
    RQUZ.ARTICULO = a.article;
    RQUZ.COMPRADOR = a.buyer;
    RQUZ.IDTERCERO = a.supplier;
    RQUZ.VIA = a.route;
    RQUZ.UPG = a.group;
    RQUZ.TIPO_REQ = a.kind;
    ok(RQUZ.insert());
  }

  // Every quotation, in key order, with its items.
  static std::vector<StoredQuotation> quotations() {
    std::vector<StoredQuotation> out;
    gxdata::CTZ_Table CTZ;
    if (!CTZ.set(CTZ.CTZLLAVE0).ok()) return out;
    while (CTZ.next().ok()) {
      StoredQuotation q{CTZ.CNSCTZ.str(), CTZ.NRO_CTZ.str(),   CTZ.IDTERCERO.str(),
                        CTZ.VIA.str(),    CTZ.COMPRADOR.str(), CTZ.TIPO_REQ.str(),
                        CTZ.F_COTIZACION, CTZ.F_VENCE,         {}};
      gxdata::CTZI_Table CTZI;
      CTZI.CNSCTZ = CTZ.CNSCTZ;
      if (CTZI.set(CTZI.CTZILLAVE, 1).ok())
        while (CTZI.next().ok() && CTZI.CNSCTZ == CTZ.CNSCTZ)
          q.items.push_back(CTZI.ITEM_CTZ.str() + ":" + CTZI.ARTICULO.str() + ":" +
                            CTZI.CNSRQU.str() + ":" + CTZI.ITEM_RQU.str());
      out.push_back(q);
    }
    return out;
  }
  static int itemCount() {
    gxdata::CTZI_Table CTZI;
    int n = 0;
    if (CTZI.set(CTZI.CTZILLAVE).ok())
      while (CTZI.next().ok()) ++n;
    return n;
  }
  // The quotation key and item an assignment is linked to ("" while pending).
  static std::string linkOf(const Assignment& a) {
    gxdata::RQUZ_Table RQUZ;
    RQUZ.CNSRQU = a.requisition;
    RQUZ.ITEM_RQU = a.item;
    RQUZ.ARTICULO = a.article;
    RQUZ.IDTERCERO = a.supplier;
    if (!RQUZ.get(RQUZ.RQUZLLAVE).ok()) return "missing";
    if (RQUZ.CNSCTZ.blank()) return "";
    return RQUZ.CNSCTZ.str() + "/" + RQUZ.ITEM_CTZ.str();
  }

  // Runs the window; answers GLOBALRESPONSE.
  static uint8_t runWindow(rt::ScriptDisplay& s) {
    return runProcedure(s, pavrq::WinGenCTZ, gxdata::kNoRequest);
  }
};

}  // namespace ctztest
