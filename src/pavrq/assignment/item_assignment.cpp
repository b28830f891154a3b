#include "pavrq/assignment/item_assignment.h"

#include "db/transaction.h"
#include "gxdata/tables/rquz.h"
#include "pavrq/assignment/supplier_assignment.h"
#include "runtime/date.h"

namespace pavrq::assignment {

namespace {

// Another session's item takes milliseconds; a longer wait means something is stuck.
constexpr int kWaitMs = 5000;

ItemResult failed(const db::Status& st, const char* table, std::string supplier = {}) {
  ItemResult r;
  r.outcome = ItemOutcome::Failed;
  r.status = st;
  r.table = table;
  r.supplier = std::move(supplier);
  return r;
}

}  // namespace

ItemResult assignItem(const Assignment& a, const gxdata::RQU_Table& RQU, gxdata::RQUI_Table& RQUI) {
  if (a.suppliers.empty()) return {};
  auto& RQUZ = gxdata::RQUZ();
  db::Transaction tx({&RQUZ, &RQUI}, kWaitMs);
  if (!tx.status().ok()) return failed(tx.status(), "RQUZ");

  // The item as stored now, under the lock: another session may have just assigned it.
  if (const db::Status st = RQUI.get(RQUI.RQUILLAVE); !st.ok()) return failed(st, "RQUI");
  if (VALIDAASG(RQU.CNSRQU.view(), RQUI.ITEM_RQU.view(), RQUI.ARTICULO.view(), 0)) {
    ItemResult r;
    r.outcome = ItemOutcome::AlreadyAssigned;
    return r;
  }

  // The item has no row at all, so none of the suppliers can have one: each row is new.
  ItemResult r;
  for (const std::string& supplier : a.suppliers) {
    RQUZ.clear();
    RQUZ.CNSRQU = RQU.CNSRQU;
    RQUZ.ITEM_RQU = RQUI.ITEM_RQU;
    RQUZ.ARTICULO = RQUI.ARTICULO;
    RQUZ.IDTERCERO = supplier;
    RQUZ.COMPRADOR = RQUI.COMPRADOR;
    RQUZ.UPG = a.group;
    RQUZ.VIA = a.route;
    RQUZ.TIPO_REQ = RQU.TIPO_REQ;
    if (const db::Status st = RQUZ.insert(); !st.ok()) return failed(st, "RQUZ", supplier);
    ++r.rows;
  }

  const gxdata::RQUI_Record stored = RQUI.record();
  RQUI.UPG = a.group;
  RQUI.VIA = a.route;
  RQUI.TRAMITE = "2";
  // The three columns alone: the item's indexes cover none of them, so they stay as they are.
  db::Status st = RQUI.update({"UPG", "VIA", "TRAMITE"});
  if (st.ok()) st = tx.commit();
  if (!st.ok()) {
    RQUI.record() = stored;  // the buffer shows the item as it still is
    return failed(st, "RQUI");
  }
  r.outcome = ItemOutcome::Assigned;
  return r;
}

db::Status markRequisitionAssigned(gxdata::RQU_Table& RQU, uint8_t quotations) {
  if (const db::Status st = RQU.get(RQU.RQULLAVE0); !st.ok()) return st;
  RQU.NRO_COTIZ = quotations;
  if (RQU.ESTADO != kAnnulled) RQU.ESTADO = "2";
  RQU.F_COMPRAS = rt::today();
  return RQU.update();
}

}  // namespace pavrq::assignment
