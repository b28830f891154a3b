// AsignaRQU: the assignment working list ("Asignación de Requisiciones"). The upper list shows
// the requisitions of the user's warehouse that still have an item in state "1" or lower; the
// lower list the items of the highlighted requisition that have no assignment row yet. From here
// the user runs the supplier assignment (ParAsgRQU) for the whole requisition or for the
// highlighted item; which of the two it performs is the form of assignment in GLO:TIPASIG.
//
// Both filters are conditions of the page's statement, so a page costs a page of reads.
#include <string>

#include "brix/brix.h"
#include "classlib/browse_list.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/core/exports.h"
#include "runtime/text.h"

namespace pavrq {

namespace {

struct Vars {
  gxdata::RQU_Table& RQU;
  gxdata::RQUI_Table& RQUI;
};
using Kind = core::SpecKind;
using classlib::LocatorKind;

constexpr const char* kRequisitionList = "?Browse:1";
constexpr const char* kItemList = "?List";
constexpr const char* kByItem = "?Button5";
constexpr const char* kGlobal = "?Button6";
constexpr auto kRight = rt::Justify::Right;

const core::Declaration<Vars> kAsignaRQU{
    .identity = {.exportName = "PAVRQ:ASIGNARQU",
                 .procedureName = "pavrq:AsignaRQU",
                 .title = "Asignación de Requisiciones",
                 .run = AsignaRQU},
    .controls =
        {
            {Kind::Sheet, "?CurrentTab"},
            {Kind::Tab, "?Tab:1", "Por Requisición", "", "", "?CurrentTab"},
            {Kind::List, kRequisitionList, "", "", "", "?Tab:1"},
            {Kind::List, kItemList, "", "", "", "?Tab:1"},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, core::kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, core::kRestricted},
            {Kind::Button, kByItem, "Asignar Por Item", "", "", "", {}, core::kRestricted},
            {Kind::Button, "?Select", "&Seleccionar", "", "", "?Tab:1", {}, core::kRestricted},
            {Kind::Button, kGlobal, "Asignar Global", "", "", "", {}, core::kRestricted},
        },
    .lists =
        {
            // The requisitions of the user's company and warehouse.
            {.use = kRequisitionList,
             .table = [](Vars& v) -> db::Table& { return v.RQU; },
             .columns = {{"Requisicion", "@s16", 16, "RQU:NRO_RQU"},
                         {"Tipo Req", "@s1", 8, "RQU:TIPO_REQ"},
                         {"Cargo Directo ?", "@s1", 15, "RQU:CARGOD"},
                         {"Solicitud", "@d6.", 10, "RQU:F_SOLICITUD"},
                         {"Requerida", "@d6.", 10, "RQU:F_REQUERIDA"},
                         {"Compras", "@d6.", 10, "RQU:F_COMPRAS"},
                         {"Solicitante", "@s20", 20, "RQU:USUARIO"},
                         {"Nro Cotiz", "@n1", 9, "RQU:NRO_COTIZ"},
                         {"Estado", "@s1", 6, "RQU:ESTADO"},
                         {"", "@s40", 0, "RQU:CNSRQU"}},
             .groups = {{"Fechas", 4, 6}},
             .buttons = {"", "", "", "?Select"},
             .orders = {{"RQULLAVE", LocatorKind::Step, "RQU:NRO_RQU"}},
             .range = 2,
             .prime =
                 [](Vars& v) {
                   v.RQU.COMPANIA = GLO::CIAUSR;
                   v.RQU.BODEGA = GLO::BODEGA;
                 },
             .headerSort = true},
            // The items of the highlighted requisition.
            {.use = kItemList,
             .table = [](Vars& v) -> db::Table& { return v.RQUI; },
             .columns = {{"Item", "@s4", 4, "RQUI:ITEM_RQU"},
                         {"Articulo", "@s16", 16, "RQUI:ARTICULO"},
                         {"Descripcion", "@s60", 60, "RQUI:DESCRIPCION"},
                         {"Grupo Suministro", "@s2", 16, "RQUI:UPG"},
                         {"Comprador", "@s20", 20, "RQUI:COMPRADOR"},
                         {"Via", "@s3", 3, "RQUI:VIA"},
                         {"Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kRight},
                         {"Ordenada", "@n12.2", 12, "RQUI:Q_ORDENADA", kRight},
                         {"Bodega", "@n13.2", 13, "RQUI:Q_BODEGA", kRight}},
             .groups = {{"Cantidades", 7, 9}},
             .orders = {{"RQUILLAVE", LocatorKind::Step, "RQUI:ITEM_RQU"}},
             .range = 1,
             .prime = [](Vars& v) { v.RQUI.CNSRQU = v.RQU.CNSRQU; },
             .follows = kRequisitionList,
             .headerSort = true},
        },
};
const core::Registration kRegistered(kAsignaRQU);

// A requisition is listed while one of its items is in state "1" or lower (VALIDATRARQUI with
// "1", ">" answers 1); an item while it has no assignment row, to any supplier. Both are read
// in the page's statement, which stops at the first row that decides each.
constexpr const char* kPending =
    "EXISTS (SELECT 1 FROM RQUI WHERE RQUI.CNSRQU = RQU.CNSRQU AND "
    "COALESCE(RQUI.TRAMITE, '') <= '1')";
constexpr const char* kUnassigned =
    "NOT EXISTS (SELECT 1 FROM RQUZ WHERE RQUZ.CNSRQU = RQUI.CNSRQU AND "
    "RQUZ.ITEM_RQU = RQUI.ITEM_RQU AND RQUZ.ARTICULO = RQUI.ARTICULO)";

constexpr const char* kItemsSelect = "SELECT * FROM RQUI  WHERE  RQUI.CNSRQU =  ";
constexpr const char* kItemsOrder = " ORDER BY RQUI.CNSRQU ";

// The supplier assignment, found by its export name and run without a request; nothing when the
// module does not offer it.
void runSupplierAssignment() {
  const core::Export* e = core::findExport("PAVRQ:PARASGRQU");
  if (e && e->procedure) core::callWithRequest(e->procedure, gxdata::kNoRequest);
}

bool globalForm() {
  return rt::upper(GLO::TIPASIG.clipped()) == "GLOBAL";
}

// ----- The procedure. -----

using classlib::Level;

class AsignaRQUWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  AsignaRQUWindow()
      : Declared(kAsignaRQU, {gxdata::RQU(), gxdata::RQUI()}),
        RQU_(gxdata::RQU()),
        byItem_(checkedId(window_, kByItem)),
        global_(checkedId(window_, kGlobal)) {}

  Level setup() override {
    view(kRequisitionList).setSqlCondition([] { return std::string(kPending); });
    view(kItemList).setSqlCondition([] { return std::string(kUnassigned); });
    return Declared::setup();
  }

  // The two assignment buttons follow the highlighted requisition and the form of assignment.
  void ask() override {
    Declared::ask();
    const bool highlighted = list(kRequisitionList).selectedRow() != nullptr;
    bool byItem = true, global = true;
    if (!highlighted || RQU_.NRO_RQU.blank()) byItem = global = false;
    const uint8_t firstItemAssigned =
        highlighted ? VALIDATRARQUI(RQU_.CNSRQU.view(), "2", ">=", "C") : 0;
    if (firstItemAssigned == 0) {
      if (globalForm())
        byItem = false;
      else
        global = false;
    } else if (globalForm()) {
      global = true;
      byItem = false;
    }
    window_.at(byItem_).enabled = byItem;
    window_.at(global_).enabled = global;
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == global_) {
      assignGlobal();
      return Level::Notify;
    }
    if (control == byItem_) {
      runAssignment();
      return Level::Notify;
    }
    return Declared::takeAccepted(control);
  }

 private:
  // "Asignar Global": the group of the assignment is that of the last item read, the route
  // that of the first item of the last run of items of that group.
  void assignGlobal() {
    GLO::UPG = "";
    GLO::VIA = "";
    gxdata::RQUI_Table& items = readBuffer();
    const std::string statement =
        kItemsSelect + brix::FNSQLFMT(RQU_.CNSRQU.clipped()) + kItemsOrder;
    if (const db::Status st = items.sql(statement); !st.ok()) {
      if (!sqlFailed(statement, st, core::SqlRule::ClipboardCopy)) return;
    } else {
      while (items.next().ok()) {
        if (items.UPG != GLO::UPG.clipped()) {
          GLO::UPG = items.UPG;
          GLO::VIA = items.VIA;
        }
      }
    }
    runAssignment();
  }

  // Runs the supplier assignment on the highlighted requisition (and item), then shows what the
  // tables hold. In the by-item form it works on the highlighted item, so without one there is
  // nothing to assign.
  void runAssignment() {
    update();
    if (!globalForm() && list(kItemList).selectedRow() == nullptr) return;
    runSupplierAssignment();
    window_.display();
    list(kRequisitionList).reload();
    window_.display();
  }

  // The items of the requisition are read through a buffer of their own, so that the
  // highlighted item stays in RQUI for the by-item form.
  static gxdata::RQUI_Table& readBuffer() {
    thread_local gxdata::RQUI_Table items;
    return items;
  }

  gxdata::RQU_Table& RQU_;
  rt::ControlId byItem_, global_;
};

}  // namespace

void AsignaRQU() {
  AsignaRQUWindow list;
  list.runProcedure();
}

}  // namespace pavrq
