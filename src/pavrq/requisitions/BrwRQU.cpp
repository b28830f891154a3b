// BrwRQU: the requisition browse ("Requisiciones"). The upper list shows the registered
// requisitions (state "1") of the user's company and warehouse; the lower list shows the items
// of the highlighted requisition with the article's stock on hand and quantity on order. From
// here the user inserts, changes and deletes requisitions (FrmRQU) and items (FrmRQUI), annuls
// a requisition and refreshes the lists.
//
// Stock and on-order figures cost a query each, so they are computed in the item view's fill
// hook: once for each row of the page read (highlighting a row shows the figures it was read
// with), never for the whole table.
#include <cstdio>
#include <functional>
#include <string>

#include "brix/brix.h"
#include "classlib/browse_list.h"
#include "classlib/view.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/date.h"
#include "runtime/expr/binding_table.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

struct BrowseVars {
  gxdata::RQU_Table& RQU;
  gxdata::RQUI_Table& RQUI;
};
using Kind = core::SpecKind;
using core::kRestricted;

constexpr const char* kRequisitionList = "?Browse:1";
constexpr const char* kItemList = "?List";
constexpr int kHeaderForm = 1;  // FrmRQU
constexpr int kItemForm = 2;    // FrmRQUI
constexpr auto kRight = rt::Justify::Right;

const core::Declaration<BrowseVars> kBrwRQU{
    .identity = {.exportName = "PAVRQ:BRWRQU",
                 .procedureName = "pavrq:BrwRQU",
                 .title = "Requisiciones",
                 .run = BrwRQU},
    .controls =
        {
            {Kind::Sheet, "?CurrentTab"},
            {Kind::Tab, "?Tab:1", "Por Requisición", "", "", "?CurrentTab"},
            {Kind::List, kRequisitionList, "", "", "", "?Tab:1"},
            {Kind::Button, "?Insert:3", "&Insertar", "", "", "?Tab:1", {}, kRestricted},
            {Kind::Button, "?Change:3", "&Cambiar", "", "", "?Tab:1", {}, kRestricted},
            {Kind::Button, "?Delete:3", "&Borrar", "", "", "?Tab:1", {}, kRestricted},
            {Kind::Button, "?Select", "&Seleccionar", "", "", "?Tab:1", {}, kRestricted},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
            {Kind::Sheet, "?Sheet2"},
            {Kind::Tab, "?Tab:2", "Items", "", "", "?Sheet2"},
            {Kind::List, kItemList, "", "", "", "?Tab:2"},
            {Kind::Button, "?Insert", "I&nsertar", "", "", "?Tab:2", {}, kRestricted},
            {Kind::Button, "?Change", "C&ambiar", "", "", "?Tab:2", {}, kRestricted},
            {Kind::Button, "?Delete", "B&orrar", "", "", "?Tab:2", {}, kRestricted},
            {Kind::Button, "?Button11", "Anular Requisición", "", "", "?Tab:2", {}, kRestricted},
            {Kind::Button, "?Button10", "&Refrescar", "", "", "?Tab:2", {}, kRestricted},
        },
    .lists =
        {
            // The registered requisitions (state "1") of the user's company and warehouse.
            // The requisition number sits alone under its group's header "Requisición".
            {.use = kRequisitionList,
             .table = [](BrowseVars& v) -> db::Table& { return v.RQU; },
             .columns = {{"", "@s16", 16, "RQU:NRO_RQU"},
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
                         {"", "@s20", 0, "RQU:COMPANIA"}},
             .groups = {{"Requisición", 1, 1}, {"Fechas", 4, 6}},
             .buttons = {"?Insert:3", "?Change:3", "?Delete:3", "?Select"},
             .form = kHeaderForm,
             .orders = {{"RQULLAVE", classlib::LocatorKind::Step, "RQU:NRO_RQU"}},
             .range = 2,
             .prime =
                 [](BrowseVars& v) {
                   v.RQU.COMPANIA = GLO::CIAUSR;
                   v.RQU.BODEGA = GLO::BODEGA;
                 },
             .filter = "(RQU:ESTADO =  '1')",
             .headerSort = true},
            // The items of the highlighted requisition, with their stock and quantity on order.
            {.use = kItemList,
             .table = [](BrowseVars& v) -> db::Table& { return v.RQUI; },
             .columns = {{"Item", "@s4", 4, "RQUI:ITEM_RQU"},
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
                         {"Tramite", "@s1", 7, "RQUI:TRAMITE"}},
             .groups = {{"Cantidad", 5, 7}},
             .buttons = {"?Insert", "?Change", "?Delete", ""},
             .form = kItemForm,
             .orders = {{"RQUILLAVE", classlib::LocatorKind::Step, "RQUI:ITEM_RQU"}},
             .range = 1,
             .prime = [](BrowseVars& v) { v.RQUI.CNSRQU = v.RQU.CNSRQU; },
             .follows = kRequisitionList,
             .headerSort = true},
        },
    .children = {{kHeaderForm, FrmRQU}, {kItemForm, FrmRQUI}},
};
const core::Registration kRegistered(kBrwRQU);

constexpr const char* kAnnulled = "X";
constexpr const char* kNotFound = "No encuentra requisición";
constexpr const char* kNotFoundCaption = "Atencion";
constexpr const char* kAnnulQuestion = "Seguro que desea anular la requision ";
constexpr const char* kAnnulCaption = "Anulación de Requisiones";
constexpr const char* kAnnulFailed = "No se pudo cambiar el registro de ";

// ----- The procedure. -----

using classlib::Level;

class BrwRQUWindow : public core::Declared<classlib::WindowManager, BrowseVars> {
 public:
  BrwRQUWindow()
      : Declared(kBrwRQU, {gxdata::RQU(), gxdata::RQUI()}),
        RQU_(gxdata::RQU()),
        RQUI_(gxdata::RQUI()),
        requisitions_(list(kRequisitionList)),
        requisitionView_(view(kRequisitionList)),
        itemView_(view(kItemList)) {
    annul_ = checkedId(window_, "?Button11");
    refresh_ = checkedId(window_, "?Button10");
  }

  Level setup() override {
    // The stock and quantity on order of each item row.
    itemNames_.bind("loc:exist", &exist_);
    itemNames_.bind("loc:q_ordenada", &onOrder_);
    itemView_.setNames(&itemNames_);
    itemView_.addRowValue("LOC:EXIST");
    itemView_.addRowValue("LOC:Q_ORDENADA");
    itemView_.setFillRow([this] { fillItem(); }, classlib::Refill::OnRead);
    return Declared::setup();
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
    return Declared::takeAccepted(control);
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
    // The stock alone: the balance row VEREXIST leaves in the SAI buffer is not shown here.
    exist_ = brixal::stockOnHand(RQU_.BODEGA.view(), RQUI_.ARTICULO.view(), year, month, PCTO);
    onOrder_ = brixal::VERORDENADA(RQU_.BODEGA.view(), RQUI_.ARTICULO.view(), PCTO);
  }

  // "Anular Requisición": reads the highlighted requisition again by its internal key, asks
  // with its number and, on OK, marks it annulled. An annulled requisition leaves the list.
  void annulHighlighted() {
    update();
    const classlib::ViewRow* row = requisitions_.selectedRow();
    RQU_.clear();
    if (row && !row->key.empty()) RQU_.CNSRQU = row->key.front();
    if (!RQU_.get(RQU_.RQULLAVE0).ok()) {
      rt::message(kNotFound, kNotFoundCaption, rt::Icon::Question);
      // The buffer goes back to the row the list shows (the item form works on it); nothing
      // is read again.
      if (const int shown = requisitions_.selected(); shown > 0)
        requisitionView_.restore(shown - 1);
      return;
    }
    const rt::Button answer =
        rt::message(kAnnulQuestion + std::string(RQU_.NRO_RQU.view()), kAnnulCaption,
                    rt::Icon::Exclamation, rt::Button::Ok | rt::Button::No, rt::Button::Ok);
    if (answer != rt::Button::Ok) return;
    RQU_.ESTADO = kAnnulled;
    // A refused save is told; the list, read again, shows what the table holds either way.
    if (const db::Status st = RQU_.update(); !st.ok())
      errorObject().throwMessage(st, kAnnulFailed + std::string(RQU_.decl().name()));
    rereadRequisitions();
  }

  // The upper list read again from the table (the item list follows it), and the window shown.
  void rereadRequisitions() {
    requisitions_.reload();
    window_.display();
  }

  gxdata::RQU_Table& RQU_;
  gxdata::RQUI_Table& RQUI_;
  double exist_ = 0;    // LOC:EXIST of the item row being filled
  double onOrder_ = 0;  // LOC:Q_ORDENADA of the item row being filled
  rt::expr::BindingTable itemNames_;
  classlib::BrowseList& requisitions_;
  classlib::BrowseView& requisitionView_;
  classlib::BrowseView& itemView_;
  rt::ControlId annul_ = rt::kNoControl, refresh_ = rt::kNoControl;
};

}  // namespace

void BrwRQU() {
  BrwRQUWindow browse;
  browse.runProcedure();
}

}  // namespace pavrq
