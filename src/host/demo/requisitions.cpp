// Requisition headers, their items and the items' assignments to suppliers, written as the
// windows would have left them: descriptions, supply groups and units from the articles, the
// buyer of each item's supply group, dimensions that follow the cost centre's hierarchy.
#include <cstdio>

#include "gxdata/tables/art.h"
#include "gxdata/tables/gsa.h"
#include "gxdata/tables/maq.h"
#include "gxdata/tables/rqu.h"
#include "gxdata/tables/rqui.h"
#include "gxdata/tables/rquz.h"
#include "gxdata/tables/unc.h"
#include "host/demo/demo_parts.h"
#include "host/demo/documents.h"

namespace host::demo {
namespace {

// Used for every lookup below that finds no row, so a misspelt code in the demo data ends the load
// with a message naming it.
db::Status missing(const std::string& what) {
  return db::Status(db::Code::BadRequest, "demo data: " + what + " is not in the demo");
}

// A requisition is recognised by its number; a new one gets its internal key from the moment it
// was made.
db::Status writeHeader(const DemoRequisition& r, Demo& demo, std::string& key) {
  auto& RQU = gxdata::RQU();
  RQU.clear();
  RQU.COMPANIA = kDemoCompany;
  RQU.BODEGA = r.warehouse;
  RQU.NRO_RQU = r.number;
  const db::Status found = RQU.get(RQU.RQULLAVE);
  // A stored requisition keeps its fields, even where the demo data now differs. Its key is handed
  // back so that the items are checked against, or added to, that same header.
  if (found.ok()) {
    ++demo.counts.present;
    key = RQU.CNSRQU.str();
    return found;
  }
  if (found.code() != db::Code::NotFound) return failedOn(RQU, found);
  key = internalKey(r.warehouse, demo.daysAgo(r.daysAgo), r.at, "1");
  // The record is filled from the start again after the failed get, which is why the three fields
  // of the lookup are set a second time.
  RQU.clear();
  RQU.CNSRQU = key;
  RQU.COMPANIA = kDemoCompany;
  RQU.BODEGA = r.warehouse;
  RQU.NRO_RQU = r.number;
  RQU.TIPO_REQ = r.kind;
  RQU.CARGOD = r.directCharge;
  RQU.F_SOLICITUD = demo.daysAgo(r.daysAgo);
  // Counted forward from today, unlike the other dates here: 5 is five days ahead and -3 is three
  // days ago.
  RQU.F_REQUERIDA = rt::addDays(demo.today, r.requiredInDays);
  // 0 days ago is a valid value meaning today, so the test is >= 0. The -1 of an unassigned
  // requisition leaves the date at 0.
  RQU.F_COMPRAS = r.assignedDaysAgo >= 0 ? demo.daysAgo(r.assignedDaysAgo) : 0;
  RQU.USUARIO = r.requester;
  RQU.NRO_COTIZ = r.quotations;
  RQU.ESTADO = r.state;
  RQU.OBSERVACIONES = r.notes;
  if (db::Status st = RQU.insert(); !st.ok()) return failedOn(RQU, st);
  ++demo.counts.inserted;
  return db::Status::OK();
}

// What the item form fills in from the article (or, in a fixed-asset requisition, the machine).
struct Requested {
  std::string description, supplyGroup, baseUnit;
};

// Machines are looked up by company alone, articles by company and warehouse, so an article must
// exist in the requisition's own warehouse. The kind decides which table `item.article` refers to.
db::Status lookUp(const DemoRequisition& r, const DemoItem& item, Requested& out) {
  if (std::string_view(r.kind) == "A") {
    auto& MAQ = gxdata::MAQ();
    MAQ.clear();
    MAQ.COMPANIA = kDemoCompany;
    MAQ.MAQUINA = item.article;
    if (!MAQ.get(MAQ.MAQLLAVE).ok()) return missing(std::string("machine ") + item.article);
    // A machine's base unit is fixed as "UND", so a fixed-asset item needs a commercial unit
    // defined for "UND".
    out = {MAQ.DESCRIPCION.str(), MAQ.UPG.str(), "UND"};
    return db::Status::OK();
  }
  auto& ART = gxdata::ART();
  ART.clear();
  ART.COMPANIA = kDemoCompany;
  ART.BODEGA = r.warehouse;
  ART.ARTICULO = item.article;
  if (!ART.get(ART.ARTLLAVE).ok())
    return missing(std::string("article ") + item.article + " of warehouse " + r.warehouse);
  out = {ART.DESCRIPCION.str(), ART.UPG.str(), ART.UNIDAD.str()};
  return db::Status::OK();
}

// Unit, supply group and cost centre are all resolved before the item is written, so a wrong code
// among them leaves no row for it. The UNC and GSA records stay loaded and are read further down
// for the factor and the buyer.
db::Status writeItem(const DemoRequisition& r, const DemoItem& item, int position,
                     const std::string& key, Demo& demo) {
  Requested what;
  if (db::Status st = lookUp(r, item, what); !st.ok()) return st;
  auto& UNC = gxdata::UNC();
  UNC.clear();
  UNC.COMPANIA = kDemoCompany;
  UNC.BODEGA = r.warehouse;
  UNC.UNIDAD = what.baseUnit;
  UNC.UNDCIAL = item.unit;
  if (!UNC.get(UNC.UNCLLAVE).ok())
    return missing("commercial unit " + what.baseUnit + "/" + item.unit);
  auto& GSA = gxdata::GSA();
  GSA.clear();
  GSA.COMPANIA = kDemoCompany;
  GSA.BODEGA = r.warehouse;
  GSA.UPG = what.supplyGroup;
  if (!GSA.get(GSA.GSALLAVE).ok()) return missing("supply group " + what.supplyGroup);
  const CostCentre* centre = costCentre(item.costCentre);
  if (!centre) return missing(std::string("cost centre ") + item.costCentre);

  char number[16];
  // The item number is the position padded to four digits: 3 gives "0003". It depends on the order
  // of the list, so inserting an item in the middle renumbers those after it, while rows already
  // stored keep their numbers.
  std::snprintf(number, sizeof number, "%04d", position);
  auto& RQUI = gxdata::RQUI();
  RQUI.clear();
  RQUI.CNSRQU = key;
  RQUI.ITEM_RQU = number;
  RQUI.ARTICULO = item.article;
  RQUI.DESCRIPCION = what.description;
  RQUI.UPG = what.supplyGroup;
  RQUI.COMPRADOR = GSA.COMPRADOR;
  RQUI.VIA = item.via;
  RQUI.Q_SOLICITADA = item.quantity;
  RQUI.Q_ORDENADA = item.ordered;
  // The requested quantity is in commercial units and this one in the warehouse's base unit. Two
  // boxes with a factor of 12 give 2 * 12 = 24 units.
  RQUI.Q_BODEGA = item.quantity * UNC.FACTOR;
  RQUI.UNDCIAL = item.unit;
  RQUI.TRAMITE = item.tramite;
  RQUI.CCOSTO = centre->code;
  RQUI.DPTO = centre->department;
  RQUI.AREA = centre->area;
  RQUI.PROYECTO = item.project;
  if (db::Status st = ensureRow(RQUI, demo); !st.ok()) return st;

  auto& RQUZ = gxdata::RQUZ();
  // One row for each supplier the item is assigned to, repeating the item's group, buyer and
  // route. An item without assignments writes none.
  for (const DemoAssignment& a : item.assignments) {
    RQUZ.clear();
    RQUZ.CNSRQU = key;
    RQUZ.ITEM_RQU = number;
    RQUZ.ARTICULO = item.article;
    RQUZ.COMPRADOR = GSA.COMPRADOR;
    RQUZ.UPG = what.supplyGroup;
    RQUZ.VIA = item.via;
    RQUZ.TIPO_REQ = r.kind;
    RQUZ.IDTERCERO = a.supplier;
    // With no quotation, CNSCTZ and ITEM_CTZ stay as clear() left them. When there is one, these
    // two fields are the link that loadQuotationItems later follows to create the quotation's
    // items.
    if (a.quotation) {
      auto quotation = demo.quotationKeys.find(documentRef(r.warehouse, a.quotation));
      if (quotation == demo.quotationKeys.end())
        return missing(std::string("quotation ") + a.quotation);
      RQUZ.CNSCTZ = quotation->second;
      RQUZ.ITEM_CTZ = a.quotationItem;
    }
    if (db::Status st = ensureRow(RQUZ, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

}  // namespace

// Needs articles, machines, units, supply groups and quotation headers to be loaded, since each
// item is completed from them.
db::Status loadRequisitions(Demo& demo) {
  for (const DemoRequisition& r : demoRequisitions()) {
    std::string key;
    if (db::Status st = writeHeader(r, demo, key); !st.ok()) return st;
    demo.requisitionKeys[documentRef(r.warehouse, r.number)] = key;
    // Restarts for each requisition. It is raised before use, so the first item is 1 and is stored
    // as "0001".
    int position = 0;
    for (const DemoItem& item : r.items)
      if (db::Status st = writeItem(r, item, ++position, key, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

}  // namespace host::demo
