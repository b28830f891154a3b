// BrwRQU: the requisition browse ("Requisiciones"). The upper list shows the registered
// requisitions (state "1") of the user's company and warehouse; the lower list shows the items
// of the highlighted requisition with the article's stock on hand and quantity on order. From
// here the user inserts, changes and deletes requisitions (FrmRQU) and items (FrmRQUI), annuls
// a requisition and refreshes the lists.
//
// Stock and on-order figures cost a query each, so they are computed in the item view's fill
// hook: for the rows of the page read (and again for a row when it is highlighted), never for
// the whole table.
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "brix/brix.h"
#include "classlib/browse_list.h"
#include "classlib/view.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/frame.h"
#include "pavrq/listsort/browse_header_sort.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/date.h"
#include "runtime/expr/binding_table.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace pavrq {

namespace {

// ----- The window, in window order. -----

constexpr const char* kProcedureName = "pavrq:BrwRQU";
constexpr const char* kTitle = "Requisiciones";

enum class Kind { Sheet, Tab, List, Button };

struct ControlSpec {
  Kind kind;
  const char* use;
  const char* text;
  const char* parent;  // "" at the top of the window
};

constexpr const char* kRequisitionList = "?Browse:1";
constexpr const char* kItemList = "?List";

constexpr auto kWindow = std::to_array<ControlSpec>({
    {Kind::Sheet, "?CurrentTab", "", ""},
    {Kind::Tab, "?Tab:1", "Por Requisición", "?CurrentTab"},
    {Kind::List, kRequisitionList, "", "?Tab:1"},
    {Kind::Button, "?Insert:3", "&Insertar", "?Tab:1"},
    {Kind::Button, "?Change:3", "&Cambiar", "?Tab:1"},
    {Kind::Button, "?Delete:3", "&Borrar", "?Tab:1"},
    {Kind::Button, "?Select", "&Seleccionar", "?Tab:1"},
    {Kind::Button, "?Close", "Salir", ""},
    {Kind::Button, "?Help", "Ayuda", ""},
    {Kind::Sheet, "?Sheet2", "", ""},
    {Kind::Tab, "?Tab:2", "Items", "?Sheet2"},
    {Kind::List, kItemList, "", "?Tab:2"},
    {Kind::Button, "?Insert", "I&nsertar", "?Tab:2"},
    {Kind::Button, "?Change", "C&ambiar", "?Tab:2"},
    {Kind::Button, "?Delete", "B&orrar", "?Tab:2"},
    {Kind::Button, "?Button11", "Anular Requisición", "?Tab:2"},
    {Kind::Button, "?Button10", "&Refrescar", "?Tab:2"},
});

struct ColumnSpec {
  const char* header;
  const char* picture;
  int width;  // characters; 0 = carried in the row, not shown
  const char* field;
  rt::Justify justify = rt::Justify::Left;
};

// The requisition number sits alone under its group's header "Requisición".
constexpr auto kRequisitionColumns = std::to_array<ColumnSpec>({
    {"", "@s16", 16, "RQU:NRO_RQU"},
    {"Tipo Req", "@s1", 8, "RQU:TIPO_REQ"},
    {"Cargo Directo ?", "@s1", 15, "RQU:CARGOD"},
    {"Solicitud", "@d6.", 10, "RQU:F_SOLICITUD"},
    {"Requerida", "@d6.", 10, "RQU:F_REQUERIDA"},
    {"Compras", "@d6.", 10, "RQU:F_COMPRAS"},
    {"Usuario", "@s20", 20, "RQU:USUARIO"},
    {"Nro Cotiz", "@n1", 9, "RQU:NRO_COTIZ"},
    {"Bodega", "@s2", 6, "RQU:BODEGA"},
    {"Estado", "@s1", 6, "RQU:ESTADO"},
    {"", "@s40", 0, "RQU:CNSRQU"},
    {"", "@s20", 0, "RQU:COMPANIA"},
});
const std::vector<rt::ColumnGroup> kRequisitionGroups{{"Requisición", 1, 1}, {"Fechas", 4, 6}};

constexpr auto kRight = rt::Justify::Right;
constexpr auto kItemColumns = std::to_array<ColumnSpec>({
    {"Item", "@s4", 4, "RQUI:ITEM_RQU"},
    {"Artículo", "@s16", 16, "RQUI:ARTICULO"},
    {"Descripcion", "@s60", 60, "RQUI:DESCRIPCION"},
    {"Grupo", "@s2", 5, "RQUI:UPG"},
    {"Existencia", "@n-18.2", 18, "LOC:EXIST", kRight},
    {" Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kRight},
    {"Ordenada", "@n-18.2", 18, "LOC:Q_ORDENADA", kRight},
    {"Ccosto", "@s20", 20, "RQUI:CCOSTO"},
    {"Producto", "@s16", 16, "RQUI:PRODUCTO"},
    {"Area", "@s20", 20, "RQUI:AREA"},
    {"Departamento", "@s20", 20, "RQUI:DPTO"},
    {"Proyecto", "@s20", 20, "RQUI:PROYECTO"},
    {"Seccion", "@s4", 7, "RQUI:SECCION"},
    {"Sucursal", "@s4", 8, "RQUI:SUCURSAL"},
    {"Ubicación Geográfica", "@s16", 20, "RQUI:UBICACION"},
    {"Grupo", "@s12", 12, "RQUI:GRUPO"},
    {"SubGrupo", "@s12", 12, "RQUI:SUBGRUPO"},
    {"Via", "@s3", 3, "RQUI:VIA"},
    {"Undcial", "@s4", 7, "RQUI:UNDCIAL"},
    {"Tramite", "@s1", 7, "RQUI:TRAMITE"},
});
const std::vector<rt::ColumnGroup> kItemGroups{{"Cantidad", 5, 7}};

template <size_t N>
std::vector<rt::Column> columns(const std::array<ColumnSpec, N>& specs) {
  std::vector<rt::Column> out;
  for (const ColumnSpec& c : specs)
    out.push_back(rt::column(c.header, c.picture, c.width, c.field, c.justify));
  return out;
}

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
        rt::Control list = rt::Control::listBox(
            spec.use, upper ? columns(kRequisitionColumns) : columns(kItemColumns));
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

// The buttons of each list; the number is the child call that runs its form.
const classlib::BrowseButtons kRequisitionButtons{"?Insert:3", "?Change:3", "?Delete:3", "?Select"};
const classlib::BrowseButtons kItemButtons{"?Insert", "?Change", "?Delete", ""};
constexpr int kHeaderForm = 1;  // FrmRQU
constexpr int kItemForm = 2;    // FrmRQUI

// The controls that can be restricted, in window order. The window has no field list.
constexpr std::array kRestrictable{"?Insert:3", "?Change:3", "?Delete:3", "?Select",
                                   "?Close",    "?Help",     "?Insert",   "?Change",
                                   "?Delete",   "?Button11", "?Button10"};

constexpr const char* kRegisteredOnly = "(RQU:ESTADO =  '1')";

constexpr const char* kAnnulled = "X";
constexpr const char* kNotFound = "No encuentra requisición";
constexpr const char* kNotFoundCaption = "Atencion";
constexpr const char* kAnnulQuestion = "Seguro que desea anular la requision ";
constexpr const char* kAnnulCaption = "Anulación de Requisiones";

// ----- The procedure. -----

using classlib::Level;

class BrwRQUWindow : public core::Frame<classlib::WindowManager> {
 public:
  BrwRQUWindow()
      : Frame(kProcedureName, kTitle),
        RQU_(gxdata::RQU()),
        RQUI_(gxdata::RQUI()),
        requisitionView_(RQU_),
        itemView_(RQUI_) {
    build(window_);
    requisitions_ =
        std::make_unique<classlib::BrowseList>(*this, kRequisitionList, requisitionView_);
    items_ = std::make_unique<classlib::BrowseList>(*this, kItemList, itemView_);
    annul_ = window_.idOf("?Button11");
    refresh_ = window_.idOf("?Button10");
    requisitions_->setButtons(kRequisitionButtons, kHeaderForm);
    items_->setButtons(kItemButtons, kItemForm);
    // Each list sorts by its column headers; the sorts see every event before the lists do.
    headerSorts_.add(*requisitions_);
    headerSorts_.add(*items_);
    addComponent(headerSorts_);
    addComponent(*requisitions_);
    addComponent(*items_);
    // Both lists follow the user's rights on the buttons (the frame's rules).
    addList(*requisitions_, kRequisitionButtons);
    addList(*items_, kItemButtons);
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level setup() override {
    // The requisitions of the user's company and warehouse, registered ones only.
    RQU_.COMPANIA = GLO::CIAUSR;
    RQU_.BODEGA = GLO::BODEGA;
    requisitionView_.addOrder(&RQU_.RQULLAVE, classlib::LocatorKind::Step, "RQU:NRO_RQU");
    requisitionView_.setRange(2);
    (void)requisitionView_.setFilter(kRegisteredOnly);  // a constant that parses

    // The items of the highlighted requisition, with their stock and quantity on order.
    itemNames_.bind("loc:exist", &exist_);
    itemNames_.bind("loc:q_ordenada", &onOrder_);
    itemView_.setNames(&itemNames_);
    itemView_.addRowValue("LOC:EXIST");
    itemView_.addRowValue("LOC:Q_ORDENADA");
    itemView_.setFillRow([this] { fillItem(); });
    itemView_.addOrder(&RQUI_.RQUILLAVE, classlib::LocatorKind::Step, "RQUI:ITEM_RQU");
    RQUI_.CNSRQU = RQU_.CNSRQU;
    itemView_.setRange(1);
    items_->follow(*requisitions_, [this] { RQUI_.CNSRQU = RQU_.CNSRQU; });
    return Frame::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == annul_) {
      annulHighlighted();
      return Level::Notify;
    }
    if (control == refresh_) {
      update();
      rereadRequisitions();
      return Level::Notify;
    }
    return Frame::takeAccepted(control);
  }

  std::function<void()> childProcedure(int number) override {
    if (number == kHeaderForm) return FrmRQU;
    if (number == kItemForm) return FrmRQUI;
    return {};
  }

 private:
  // One item row: its stock on hand this month and its quantity on order, in the requisition's
  // warehouse and for the item's dimensions.
  void fillItem() {
    gxdata::PCTO_Group& PCTO = GLO::PCTO;
    PCTO.clear();
    PCTO.UBICACION = RQUI_.UBICACION;
    PCTO.IDTERCERO = RQUI_.IDTERCERO;
    PCTO.CCOSTO = RQUI_.CCOSTO;
    PCTO.AREA = RQUI_.AREA;
    PCTO.DPTO = RQUI_.DPTO;
    PCTO.GRUPO = RQUI_.GRUPO;
    PCTO.SUBGRUPO = RQUI_.SUBGRUPO;
    PCTO.SECCION = RQUI_.SECCION;
    PCTO.SUCURSAL = RQUI_.SUCURSAL;
    PCTO.PROYECTO = RQUI_.PROYECTO;
    PCTO.PRODUCTO = RQUI_.PRODUCTO;
    const rt::Date today = rt::today();
    char year[8], month[4];
    std::snprintf(year, sizeof year, "%04d", rt::yearOf(today));
    std::snprintf(month, sizeof month, "%02d", rt::monthOf(today));
    exist_ = brixal::VEREXIST(RQU_.BODEGA.view(), RQUI_.ARTICULO.view(), year, month, PCTO);
    onOrder_ = brixal::VERORDENADA(RQU_.BODEGA.view(), RQUI_.ARTICULO.view(), PCTO);
  }

  // "Anular Requisición": reads the highlighted requisition again by its internal key, asks
  // with its number and, on OK, marks it annulled. An annulled requisition leaves the list.
  void annulHighlighted() {
    update();
    const classlib::ViewRow* row = requisitions_->selectedRow();
    RQU_.clear();
    if (row && !row->key.empty()) RQU_.CNSRQU = row->key.front();
    if (!RQU_.get(RQU_.RQULLAVE0).ok()) {
      rt::message(kNotFound, kNotFoundCaption, rt::Icon::Question);
      // The buffer goes back to the row the list shows (the item form works on it); nothing
      // is read again.
      if (const int shown = requisitions_->selected(); shown > 0)
        requisitionView_.restore(shown - 1);
      return;
    }
    const rt::Button answer =
        rt::message(kAnnulQuestion + std::string(RQU_.NRO_RQU.view()), kAnnulCaption,
                    rt::Icon::Exclamation, rt::Button::Ok | rt::Button::No, rt::Button::Ok);
    if (answer != rt::Button::Ok) return;
    RQU_.ESTADO = kAnnulled;
    // A refused save is not reported: the list, read again, shows what the table holds.
    (void)RQU_.update();
    rereadRequisitions();
  }

  // The upper list read again from the table (the item list follows it), and the window shown.
  void rereadRequisitions() {
    requisitions_->reload();
    window_.display();
  }

  gxdata::RQU_Table& RQU_;
  gxdata::RQUI_Table& RQUI_;
  double exist_ = 0;    // LOC:EXIST of the item row being filled
  double onOrder_ = 0;  // LOC:Q_ORDENADA of the item row being filled
  rt::expr::BindingTable itemNames_;
  classlib::BrowseView requisitionView_;
  classlib::BrowseView itemView_;
  std::unique_ptr<classlib::BrowseList> requisitions_;
  std::unique_ptr<classlib::BrowseList> items_;
  HeaderSortComponent headerSorts_{*this};
  rt::ControlId annul_ = rt::kNoControl, refresh_ = rt::kNoControl;
};

}  // namespace

void BrwRQU() {
  BrwRQUWindow browse;
  browse.runProcedure();
}

}  // namespace pavrq
