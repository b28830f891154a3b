// The documents that followed the assignments: quotation headers and items, a purchase order made
// from a quotation and the receipt of part of it, linked as the follow-up of an assignment reads
// them (RQUZ -> CTZI -> OCPI -> RMRI).
#include <vector>

#include "db/literal.h"
#include "gxdata/tables/ctz.h"
#include "gxdata/tables/ctzi.h"
#include "gxdata/tables/ocp.h"
#include "gxdata/tables/ocpi.h"
#include "gxdata/tables/rmr.h"
#include "gxdata/tables/rmri.h"
#include "gxdata/tables/rqui.h"
#include "gxdata/tables/rquz.h"
#include "host/demo/demo_parts.h"
#include "host/demo/documents.h"

namespace host::demo {
namespace {

// Builds the error for a reference that cannot be resolved. Callers return it at once, so loading
// ends at the first one. The text of `what` goes into the middle of the sentence: "order item
// 0002" becomes "demo data: order item 0002 is not in the demo".
db::Status missing(const std::string& what) {
  return db::Status(db::Code::BadRequest, "demo data: " + what + " is not in the demo");
}

// A quotation is identified by warehouse and number together. The string_view parameters make ==
// compare the text; two const char* would compare addresses. The result points into the list that
// demoQuotations() returns by reference, so the caller frees nothing, and null means no match.
const DemoQuotation* findQuotation(std::string_view warehouse, std::string_view number) {
  for (const DemoQuotation& q : demoQuotations())
    if (warehouse == q.warehouse && number == q.number) return &q;
  return nullptr;
}

// The two parts of a requisition item's key and the item's place in the quotation, copied out as
// strings because the RQUZ record is overwritten by each next().
struct QuotedAssignment {
  std::string requisition, item, itemCtz;
};

// The assignments linked to a quotation, read to the end before anything else is written.
db::Status assignmentsOf(const std::string& quotationKey, std::vector<QuotedAssignment>& out) {
  auto& RQUZ = gxdata::RQUZ();
  // Only assignments whose CNSCTZ was filled in by the requisition loader match, so those rows
  // must be written by now. A quotation with no assignments leaves `out` empty and is not an
  // error.
  if (db::Status st = RQUZ.sql("SELECT * FROM RQUZ WHERE RQUZ.CNSCTZ = " +
                               db::sqlLiteral(quotationKey) + " ORDER BY RQUZ.ITEM_CTZ");
      !st.ok())
    return failedOn(RQUZ, st);
  while (RQUZ.next().ok())
    out.push_back({RQUZ.CNSRQU.str(), RQUZ.ITEM_RQU.str(), RQUZ.ITEM_CTZ.str()});
  return db::Status::OK();
}

// A quotation's items are not listed in its own data: they follow from the assignments that name
// it. Article, description, unit and quantity are copied from the requisition item, and only the
// price comes from `q`.
db::Status writeQuotationItems(const DemoQuotation& q, const std::string& key, Demo& demo) {
  std::vector<QuotedAssignment> quoted;
  if (db::Status st = assignmentsOf(key, quoted); !st.ok()) return st;
  auto& RQUI = gxdata::RQUI();
  auto& CTZI = gxdata::CTZI();
  for (const QuotedAssignment& a : quoted) {
    RQUI.clear();
    RQUI.CNSRQU = a.requisition;
    RQUI.ITEM_RQU = a.item;
    if (!RQUI.get(RQUI.RQUILLAVE).ok()) return missing("requisition item " + a.item);
    // std::stoi drops the leading zeros, so "0002" gives 2. It throws on text that does not begin
    // with a number, so every quotationItem in the demo data has to be numeric.
    const size_t position = static_cast<size_t>(std::stoi(a.itemCtz));
    CTZI.clear();
    CTZI.CNSCTZ = key;
    CTZI.ITEM_CTZ = a.itemCtz;
    CTZI.ARTICULO = RQUI.ARTICULO;
    CTZI.DESCRIPCION = RQUI.DESCRIPCION;
    CTZI.UNDCIAL = RQUI.UNDCIAL;
    CTZI.Q_SOLICITADA = RQUI.Q_SOLICITADA;
    CTZI.CNSRQU = a.requisition;
    CTZI.ITEM_RQU = a.item;
    // Positions count from 1 and the vector from 0: with prices {500, 750}, item "0002" takes
    // prices[1] = 750. An unanswered quotation has no prices, so its items get 0, as does a
    // position beyond the list.
    CTZI.VALOR = position >= 1 && position <= q.prices.size() ? q.prices[position - 1] : 0;
    if (db::Status st = ensureRow(CTZI, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

// The quotation is looked up twice on purpose: the demo data gives the supplier, and
// demo.quotationKeys gives the internal key that the rows are linked by. Both must be there before
// anything is written.
db::Status writeOrder(const DemoOrder& o, Demo& demo) {
  const DemoQuotation* q = findQuotation(o.warehouse, o.quotation);
  auto quotationKey = demo.quotationKeys.find(documentRef(o.warehouse, o.quotation));
  if (!q || quotationKey == demo.quotationKeys.end())
    return missing(std::string("quotation ") + o.quotation);

  auto& OCP = gxdata::OCP();
  OCP.clear();
  OCP.COMPANIA = kDemoCompany;
  OCP.BODEGA = o.warehouse;
  OCP.NRO_OC = o.number;
  std::string key;
  // Three outcomes: a header already stored is left as it is and its key reused, NotFound leads to
  // an insert, and any other status ends the load. Treating a failed read as NotFound could insert
  // a second header.
  const db::Status found = OCP.get(OCP.OCPLLAVE);
  if (found.ok()) {
    ++demo.counts.present;
    key = OCP.CNSOCP.str();
  } else if (found.code() != db::Code::NotFound) {
    return failedOn(OCP, found);
  } else {
    key = internalKey(o.warehouse, demo.daysAgo(o.daysAgo), o.at, "1");
    OCP.CNSOCP = key;
    OCP.IDTERCERO = q->supplier;
    OCP.F_ORDEN = demo.daysAgo(o.daysAgo);
    OCP.ESTADO = "1";
    if (db::Status st = OCP.insert(); !st.ok()) return failedOn(OCP, st);
    ++demo.counts.inserted;
  }
  // Recorded for stored and new orders alike, because writeReceipt finds its order through this
  // map.
  demo.orderKeys[documentRef(o.warehouse, o.number)] = key;

  auto& CTZI = gxdata::CTZI();
  auto& OCPI = gxdata::OCPI();
  for (const DemoOrderItem& item : o.items) {
    // The quotation item supplies the article and the quantity, so loadQuotationItems must have
    // run before this.
    CTZI.clear();
    CTZI.CNSCTZ = quotationKey->second;
    CTZI.ITEM_CTZ = item.quotationItem;
    if (!CTZI.get(CTZI.CTZILLAVE).ok())
      return missing(std::string("quotation item ") + item.quotationItem);
    OCPI.clear();
    OCPI.CNSOCP = key;
    OCPI.ITEM_OC = item.item;
    OCPI.ARTICULO = CTZI.ARTICULO;
    // The order takes the whole quantity requested in the quotation. The received quantity comes
    // from the order's own data and is not summed from the receipts, so changing a receipt in the
    // demo data does not change it here.
    OCPI.Q_ORDENADA = CTZI.Q_SOLICITADA;
    OCPI.Q_RECIBIDA = item.received;
    OCPI.CNSCTZ = quotationKey->second;
    OCPI.ITEM_CTZ = item.quotationItem;
    if (db::Status st = ensureRow(OCPI, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

// Receipts have no key on their number: the header is found by a statement.
db::Status findReceipt(const DemoReceipt& r, std::string& key) {
  auto& RMR = gxdata::RMR();
  if (db::Status st =
          RMR.sql("SELECT * FROM RMR WHERE RMR.COMPANIA = " + db::sqlLiteral(kDemoCompany) +
                  " AND RMR.BODEGA = " + db::sqlLiteral(r.warehouse) +
                  " AND RMR.RMR = " + db::sqlLiteral(r.number));
      !st.ok())
    return failedOn(RMR, st);
  // An empty key is how the caller learns that there is no such receipt, so a value left from
  // before must not survive.
  key.clear();
  // Reads through all the rows but keeps the first key, so a number stored twice still gives one
  // receipt.
  while (RMR.next().ok())
    if (key.empty()) key = RMR.CNSRMR.str();
  return db::Status::OK();
}

// Needs the order's key in demo.orderKeys and its items in OCPI, both left by writeOrder. A header
// that exists is kept, while its items are still gone through, so missing ones are added under the
// stored key.
db::Status writeReceipt(const DemoReceipt& r, Demo& demo) {
  auto orderKey = demo.orderKeys.find(documentRef(r.warehouse, r.order));
  if (orderKey == demo.orderKeys.end()) return missing(std::string("order ") + r.order);
  std::string key;
  if (db::Status st = findReceipt(r, key); !st.ok()) return st;
  auto& RMR = gxdata::RMR();
  if (!key.empty()) {
    ++demo.counts.present;
  } else {
    key = internalKey(r.warehouse, demo.daysAgo(r.daysAgo), r.at, "1");
    // findReceipt read its rows into this same record, so it is emptied before the new header is
    // filled in.
    RMR.clear();
    RMR.CNSRMR = key;
    RMR.COMPANIA = kDemoCompany;
    RMR.BODEGA = r.warehouse;
    RMR.RMR = r.number;
    RMR.F_RECIBO = demo.daysAgo(r.daysAgo);
    if (db::Status st = RMR.insert(); !st.ok()) return failedOn(RMR, st);
    ++demo.counts.inserted;
  }
  auto& OCPI = gxdata::OCPI();
  auto& RMRI = gxdata::RMRI();
  for (const DemoReceiptItem& item : r.items) {
    // The order item is read for its article, which also makes sure that the receipt item points
    // at a row that exists.
    OCPI.clear();
    OCPI.CNSOCP = orderKey->second;
    OCPI.ITEM_OC = item.orderItem;
    if (!OCPI.get(OCPI.OCPILLAVE).ok()) return missing(std::string("order item ") + item.orderItem);
    RMRI.clear();
    RMRI.CNSRMR = key;
    RMRI.ITEM_RMR = item.item;
    RMRI.CNSOCP = orderKey->second;
    RMRI.ITEM_OC = item.orderItem;
    RMRI.ARTICULO = OCPI.ARTICULO;
    RMRI.Q_RECIBIDA = item.quantity;
    if (db::Status st = ensureRow(RMRI, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

}  // namespace

// Runs before loadRequisitions, because writeItem takes the quotation keys from demo.quotationKeys
// when it links an assignment. The items have to wait for loadQuotationItems, since they are
// derived from those assignments.
db::Status loadQuotationHeaders(Demo& demo) {
  auto& CTZ = gxdata::CTZ();
  for (const DemoQuotation& q : demoQuotations()) {
    CTZ.clear();
    CTZ.COMPANIA = kDemoCompany;
    CTZ.BODEGA = q.warehouse;
    CTZ.NRO_CTZ = q.number;
    std::string key;
    const db::Status found = CTZ.get(CTZ.CTZLLAVE);
    if (found.ok()) {
      ++demo.counts.present;
      key = CTZ.CNSCTZ.str();
    } else if (found.code() != db::Code::NotFound) {
      return failedOn(CTZ, found);
    } else {
      const rt::Date made = demo.daysAgo(q.daysAgo);
      // The sequence tells apart quotations of one generation run, which can share warehouse, day
      // and time. Orders and receipts pass a fixed "1" instead.
      key = internalKey(q.warehouse, made, q.at, std::to_string(q.sequence));
      CTZ.CNSCTZ = key;
      CTZ.IDTERCERO = q.supplier;
      CTZ.VIA = q.via;
      CTZ.COMPRADOR = q.buyer;
      CTZ.F_COTIZACION = made;
      // Expiry counts from the day the quotation was made, not from today: one made 10 days ago
      // expires in 20 days, one made 40 days ago expired 10 days ago.
      CTZ.F_VENCE = rt::addDays(made, 30);
      CTZ.TIPO_REQ = q.kind;
      if (db::Status st = CTZ.insert(); !st.ok()) return failedOn(CTZ, st);
      ++demo.counts.inserted;
    }
    demo.quotationKeys[documentRef(q.warehouse, q.number)] = key;
  }
  return db::Status::OK();
}

// Runs after loadQuotationHeaders and loadRequisitions: the first supplies the keys, the second
// the assignments and requisition items read here. The map's operator[] would add an empty key for
// an unknown quotation, but the headers loader has entered every one in this same list.
db::Status loadQuotationItems(Demo& demo) {
  for (const DemoQuotation& q : demoQuotations()) {
    const std::string& key = demo.quotationKeys[documentRef(q.warehouse, q.number)];
    if (db::Status st = writeQuotationItems(q, key, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

// All orders go before the receipts, which look up order keys and order items. The quotation items
// must already be stored.
db::Status loadOrdersAndReceipts(Demo& demo) {
  for (const DemoOrder& o : demoOrders())
    if (db::Status st = writeOrder(o, demo); !st.ok()) return st;
  for (const DemoReceipt& r : demoReceipts())
    if (db::Status st = writeReceipt(r, demo); !st.ok()) return st;
  return db::Status::OK();
}

}  // namespace host::demo
