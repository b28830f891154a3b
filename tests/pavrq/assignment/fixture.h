// A fresh database for the assignment windows: the requisition fixture (user "ana" at company
// "C01", warehouse "01") with every right on the entry window, the working list, the review and
// the confirmation, and builders of items in a processing state, assignment rows and suppliers.
#pragma once

#include <string>
#include <vector>

#include "../requisitions/fixture.h"
#include "gxdata/tables.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/core/exports.h"

namespace asgtest {

inline constexpr const char* kEntryName = "pavrq:WinAsignaRQU";
inline constexpr const char* kListName = "pavrq:AsignaRQU";
inline constexpr const char* kReviewName = "Pavrq:RevAssgRQU";
inline constexpr const char* kConfirmName = "Pavrq:winConfirma";
inline constexpr const char* kSupplierAssignmentName = "pavrq:ParAsgRQU";

inline db::Status grantAssignmentRights() {
  db::Status st;
  for (const char* p : {kEntryName, kListName, kReviewName, kConfirmName, kSupplierAssignmentName})
    if (st.ok()) st = pavrqtest::grant(p, pavrqtest::kAllRights);
  return st;
}

// Whether the module offers the supplier assignment that the list runs.
inline bool supplierAssignmentBuilt() {
  const pavrq::core::Export* e = pavrq::core::findExport("PAVRQ:PARASGRQU");
  return e && e->procedure;
}

// An item as the assignment sees it.
struct ItemRow {
  const char* state = "1";  // RQUI:TRAMITE
  const char* group = "FE";
  const char* route = "TER";
  const char* article = "A002";
};

class AssignmentTest : public rqutest::RequisitionTest {
 protected:
  void SetUp() override {
    RequisitionTest::SetUp();
    if (HasFatalFailure()) return;
    ok(grantAssignmentRights());
    GLO::TIPASIG = "Global";
    GLO::UPG = "";
    GLO::VIA = "";
  }

  static std::string keyOf(int n) { return "C01S10120260315432000" + std::to_string(n); }

  static void addStateItem(const std::string& key, const char* item, const ItemRow& row = {}) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = row.article;
    RQUI.DESCRIPCION = std::string("Articulo ") + row.article;
    RQUI.UPG = row.group;
    RQUI.VIA = row.route;
    RQUI.COMPRADOR = "MRODRIGUEZ";
    RQUI.Q_SOLICITADA = 5;
    RQUI.TRAMITE = row.state;
    ok(RQUI.insert());
  }
  // A requisition whose items are in `states`, item numbers "0001", "0002"...
  static void addRequisitionWithItems(int n, const char* number,
                                      const std::vector<const char*>& states,
                                      const rqutest::RequisitionRow& header = {}) {
    addRequisition(keyOf(n), number, header);
    int i = 0;
    for (const char* state : states) {
      char item[16];
      std::snprintf(item, sizeof item, "%04d", ++i);
      addStateItem(keyOf(n), item, {.state = state});
    }
  }
  static void addAssignment(const std::string& key, const char* item, const char* supplier,
                            const char* quotation = "", const char* article = "A002") {
    gxdata::RQUZ_Table RQUZ;
    RQUZ.CNSRQU = key;
    RQUZ.ITEM_RQU = item;
    RQUZ.ARTICULO = article;
    RQUZ.IDTERCERO = supplier;
    RQUZ.COMPRADOR = "MRODRIGUEZ";
    RQUZ.UPG = "FE";
    RQUZ.VIA = "TER";
    RQUZ.TIPO_REQ = "S";
    RQUZ.CNSCTZ = quotation;
    ok(RQUZ.insert());
  }
  static void addSupplier(int32_t number, const char* code, const char* name) {
    gxdata::PRO_Table PRO;
    PRO.CNSPRO = number;
    PRO.IDTERCERO = code;
    PRO.RAZONSOCIAL = name;
    ok(PRO.insert());
  }

  static std::string itemState(const std::string& key, const char* item) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = item;
    return RQUI.get(RQUI.RQUILLAVE).ok() ? std::string(RQUI.TRAMITE.clipped()) : "(none)";
  }
  static bool assignmentExists(const std::string& key, const char* item, const char* supplier,
                               const char* article = "A002") {
    gxdata::RQUZ_Table RQUZ;
    RQUZ.CNSRQU = key;
    RQUZ.ITEM_RQU = item;
    RQUZ.ARTICULO = article;
    RQUZ.IDTERCERO = supplier;
    return RQUZ.get(RQUZ.RQUZLLAVE).ok();
  }
};

}  // namespace asgtest
