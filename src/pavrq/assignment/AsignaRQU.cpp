// AsignaRQU: the assignment working list ("Asignación de Requisiciones"). The upper list shows
// the requisitions of the user's warehouse that still have an item in state "1" or lower; the
// lower list the items of the highlighted requisition that have no assignment row yet. From here
// the user runs the supplier assignment (ParAsgRQU) for the whole requisition or for the
// highlighted item; which of the two it performs is the form of assignment in GLO:TIPASIG.
//
// Both filters are conditions of the page's statement, so a page costs a page of reads.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brix/brix.h"
#include "classlib/browse_list.h"
#include "classlib/view.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/core/exports.h"
#include "pavrq/core/frame.h"
#include "pavrq/core/list_columns.h"
#include "pavrq/listsort/browse_header_sort.h"
#include "runtime/text.h"
#include "runtime/window/control.h"

namespace pavrq {

namespace {

// ----- The window, in window order. -----

constexpr const char* kProcedureName = "pavrq:AsignaRQU";
constexpr const char* kTitle = "Asignación de Requisiciones";

enum class Kind { Sheet, Tab, List, Button };

struct ControlSpec {
  Kind kind;
  const char* use;
  const char* text;
  const char* parent;  // "" at the top of the window
};

constexpr const char* kRequisitionList = "?Browse:1";
constexpr const char* kItemList = "?List";
constexpr const char* kByItem = "?Button5";
constexpr const char* kGlobal = "?Button6";

constexpr auto kWindow = std::to_array<ControlSpec>({
    {Kind::Sheet, "?CurrentTab", "", ""},
    {Kind::Tab, "?Tab:1", "Por Requisición", "?CurrentTab"},
    {Kind::List, kRequisitionList, "", "?Tab:1"},
    {Kind::List, kItemList, "", "?Tab:1"},
    {Kind::Button, "?Close", "Salir", ""},
    {Kind::Button, "?Help", "Ayuda", ""},
    {Kind::Button, kByItem, "Asignar Por Item", ""},
    {Kind::Button, "?Select", "&Seleccionar", "?Tab:1"},
    {Kind::Button, kGlobal, "Asignar Global", ""},
});

using core::ColumnSpec;

constexpr auto kRight = rt::Justify::Right;
constexpr auto kRequisitionColumns = std::to_array<ColumnSpec>({
    {"Requisicion", "@s16", 16, "RQU:NRO_RQU"},
    {"Tipo Req", "@s1", 8, "RQU:TIPO_REQ"},
    {"Cargo Directo ?", "@s1", 15, "RQU:CARGOD"},
    {"Solicitud", "@d6.", 10, "RQU:F_SOLICITUD"},
    {"Requerida", "@d6.", 10, "RQU:F_REQUERIDA"},
    {"Compras", "@d6.", 10, "RQU:F_COMPRAS"},
    {"Solicitante", "@s20", 20, "RQU:USUARIO"},
    {"Nro Cotiz", "@n1", 9, "RQU:NRO_COTIZ"},
    {"Estado", "@s1", 6, "RQU:ESTADO"},
    {"", "@s40", 0, "RQU:CNSRQU"},
});
const std::vector<rt::ColumnGroup> kRequisitionGroups{{"Fechas", 4, 6}};

constexpr auto kItemColumns = std::to_array<ColumnSpec>({
    {"Item", "@s4", 4, "RQUI:ITEM_RQU"},
    {"Articulo", "@s16", 16, "RQUI:ARTICULO"},
    {"Descripcion", "@s60", 60, "RQUI:DESCRIPCION"},
    {"Grupo Suministro", "@s2", 16, "RQUI:UPG"},
    {"Comprador", "@s20", 20, "RQUI:COMPRADOR"},
    {"Via", "@s3", 3, "RQUI:VIA"},
    {"Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kRight},
    {"Ordenada", "@n12.2", 12, "RQUI:Q_ORDENADA", kRight},
    {"Bodega", "@n13.2", 13, "RQUI:Q_BODEGA", kRight},
});
const std::vector<rt::ColumnGroup> kItemGroups{{"Cantidades", 7, 9}};

void build(rt::Window& w) {
  for (const ControlSpec& spec : kWindow) {
    const rt::ControlId parent = *spec.parent ? w.idOf(spec.parent) : rt::kNoControl;
    switch (spec.kind) {
      case Kind::Sheet:
        w.add(rt::Control::sheet(spec.use), parent);
        break;
      case Kind::Tab:
        w.add(rt::Control::tab(spec.use, spec.text), parent);
        break;
      case Kind::List: {
        const bool upper = std::string_view(spec.use) == kRequisitionList;
        rt::Control list =
            rt::Control::listBox(spec.use, upper ? core::listColumns(kRequisitionColumns)
                                                 : core::listColumns(kItemColumns));
        list.list.groups = upper ? kRequisitionGroups : kItemGroups;
        w.add(std::move(list), parent);
        break;
      }
      case Kind::Button:
        w.add(rt::Control::button(spec.use, spec.text), parent);
        break;
    }
  }
}

const classlib::BrowseButtons kRequisitionButtons{"", "", "", "?Select"};

// The controls that can be restricted, in window order.
constexpr std::array kRestrictable{"?Close", "?Help", "?Button5", "?Select", "?Button6"};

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

class AsignaRQUWindow : public core::Frame<classlib::WindowManager> {
 public:
  AsignaRQUWindow()
      : Frame(kProcedureName, kTitle),
        RQU_(gxdata::RQU()),
        RQUI_(gxdata::RQUI()),
        requisitionView_(RQU_),
        itemView_(RQUI_) {
    build(window_);
    requisitions_ =
        std::make_unique<classlib::BrowseList>(*this, kRequisitionList, requisitionView_);
    items_ = std::make_unique<classlib::BrowseList>(*this, kItemList, itemView_);
    byItem_ = window_.idOf(kByItem);
    global_ = window_.idOf(kGlobal);
    requisitions_->setButtons(kRequisitionButtons, 0);
    headerSorts_.add(*requisitions_);
    headerSorts_.add(*items_);
    addComponent(headerSorts_);
    addComponent(*requisitions_);
    addComponent(*items_);
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level setup() override {
    RQU_.COMPANIA = GLO::CIAUSR;
    RQU_.BODEGA = GLO::BODEGA;
    requisitionView_.addOrder(&RQU_.RQULLAVE, classlib::LocatorKind::Step, "RQU:NRO_RQU");
    requisitionView_.setRange(2);
    requisitionView_.setSqlCondition([] { return std::string(kPending); });

    itemView_.addOrder(&RQUI_.RQUILLAVE, classlib::LocatorKind::Step, "RQUI:ITEM_RQU");
    RQUI_.CNSRQU = RQU_.CNSRQU;
    itemView_.setRange(1);
    itemView_.setSqlCondition([] { return std::string(kUnassigned); });
    items_->follow(*requisitions_, [this] { RQUI_.CNSRQU = RQU_.CNSRQU; });
    return Frame::setup();
  }

  // The two assignment buttons follow the highlighted requisition and the form of assignment.
  void ask() override {
    Frame::ask();
    const bool highlighted = requisitions_->selectedRow() != nullptr;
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
    return Frame::takeAccepted(control);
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
    if (!globalForm() && items_->selectedRow() == nullptr) return;
    runSupplierAssignment();
    window_.display();
    requisitions_->reload();
    window_.display();
  }

  // The items of the requisition are read through a buffer of their own, so that the
  // highlighted item stays in RQUI for the by-item form.
  static gxdata::RQUI_Table& readBuffer() {
    thread_local gxdata::RQUI_Table items;
    return items;
  }

  gxdata::RQU_Table& RQU_;
  gxdata::RQUI_Table& RQUI_;
  classlib::BrowseView requisitionView_;
  classlib::BrowseView itemView_;
  std::unique_ptr<classlib::BrowseList> requisitions_;
  std::unique_ptr<classlib::BrowseList> items_;
  HeaderSortComponent headerSorts_{*this};
  rt::ControlId byItem_ = rt::kNoControl, global_ = rt::kNoControl;
};

}  // namespace

void AsignaRQU() {
  AsignaRQUWindow list;
  list.runProcedure();
}

}  // namespace pavrq
