// SlcPROasg: "Asignaciones por Proveedor". Every supplier, by code or by name, and for the
// highlighted one the requisition items assigned to it in the user's company and warehouse,
// with the quotation and the purchase order that followed.
#include <array>

#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_window.h"
#include "runtime/expr/binding_table.h"

namespace pavrq {

namespace {

using namespace queries::catalog;

constexpr const char* kProcedureName = "Pavrq:SlcPROasg";
constexpr const char* kTitle = "Asignaciones por Proveedor";

constexpr auto kWindow = std::to_array<ControlSpec>({
    {Kind::Sheet, "?CurrentTab", "", ""},
    {Kind::Tab, "?Tab:1", "Por Proveedor", "?CurrentTab"},
    {Kind::Entry, "?PRO:IDTERCERO", "Proveedor :", "?Tab:1", "@s20", "Código idtercero"},
    {Kind::Tab, "?Tab:2", "Por Razon Social", "?CurrentTab"},
    {Kind::Entry, "?PRO:RAZONSOCIAL", "Razón Social :", "?Tab:2", "@s60", ""},
    {Kind::List, "?Browse:1", "", ""},
    {Kind::Button, "?Select:2", "&Seleccionar", ""},
    {Kind::Sheet, "?Sheet2", "", ""},
    {Kind::Tab, "?Tab:3", "Asignaciones", "?Sheet2"},
    {Kind::List, "?List:2", "", "?Tab:3"},
    {Kind::Button, "?Close", "Salir", ""},
    {Kind::Button, "?Help", "Ayuda", ""},
});

const std::array<ListSpec, 2> kLists{{
    {"?Browse:1",
     {{"Id. Tercero", "@s20", 20, "PRO:IDTERCERO"},
      {"Razón Social", "@s60", 60, "PRO:RAZONSOCIAL"},
      {"Nit del Tercero", "@s20", 20, "PRO:NIT"},
      {"", "@n10", 0, "PRO:CNSPRO"}}},
    {"?List:2",
     {{"Nro", "@s16", 16, "RQU:NRO_RQU"},
      {"Item", "@s4", 4, "RQUZ:ITEM_RQU"},
      {"Material", "@s16", 16, "RQUZ:ARTICULO"},
      {"Descripcion", "@s60", 60, "RQUI:DESCRIPCION"},
      {"Nro", "@s16", 16, "CTZ:NRO_CTZ"},
      {"Item", "@s4", 4, "RQUZ:ITEM_CTZ"},
      {"Nro", "@s16", 16, "OCP:NRO_OC"},
      {"Item Oc", "@s4", 7, "OCPI:ITEM_OC"},
      {"Tipo Req", "@s1", 8, "RQUZ:TIPO_REQ"},
      {"", "@s40", 0, "RQUZ:CNSRQU"},
      {"", "@s40", 0, "RQUZ:CNSCTZ"},
      {"", "@s20", 0, "RQU:COMPANIA"},
      {"", "@s2", 0, "RQU:BODEGA"},
      {"", "@s20", 0, "RQUZ:IDTERCERO"}},
     {{"Requisicion", 1, 2}, {"Cotizacion", 5, 6}, {"Orden de Compra", 7, 8}}},
}};

constexpr std::array kRestrictable{"?Select:2", "?Help", "?Close", "?PRO:IDTERCERO",
                                   "?PRO:RAZONSOCIAL"};

// An assignment is listed only when its requisition belongs to the user's company and
// warehouse; one whose requisition cannot be read is left out too.
constexpr const char* kUsersRequisitions = "RQU:COMPANIA = glo:ciausr AND RQU:BODEGA = glo:bodega";

class SlcPROasgWindow : public QueryWindow {
 public:
  SlcPROasgWindow()
      : QueryWindow(kProcedureName, kTitle),
        PRO_(gxdata::PRO()),
        RQUZ_(gxdata::RQUZ()),
        RQU_(gxdata::RQU()),
        RQUI_(gxdata::RQUI()),
        CTZ_(gxdata::CTZ()),
        OCPI_(gxdata::OCPI()),
        OCP_(gxdata::OCP()),
        supplierView_(PRO_),
        assignmentView_(RQUZ_) {
    buildWindow(window_, kWindow, kLists, [this](std::string_view use) {
      return use == "?PRO:IDTERCERO" ? rt::Binding::of(PRO_.IDTERCERO)
                                     : rt::Binding::of(PRO_.RAZONSOCIAL);
    });
    suppliers_ = &addQueryList("?Browse:1", supplierView_, "?Select:2");
    assignments_ = &addQueryList("?List:2", assignmentView_);
    registerLists();
    tabOrder("?Tab:1", *suppliers_, 1);
    tabOrder("?Tab:2", *suppliers_, 2);
    entryLocator("?PRO:IDTERCERO", *suppliers_);
    entryLocator("?PRO:RAZONSOCIAL", *suppliers_);
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level setup() override {
    supplierView_.addOrder(&PRO_.PROLLAVE, classlib::LocatorKind::Entry, "PRO:IDTERCERO");
    supplierView_.addOrder(&PRO_.PROLLAVE1, classlib::LocatorKind::Entry, "PRO:RAZONSOCIAL");

    names_.bind("glo:ciausr", &GLO::CIAUSR);
    names_.bind("glo:bodega", &GLO::BODEGA);
    assignmentView_.setNames(&names_);
    for (db::Table* t : {static_cast<db::Table*>(&RQU_), static_cast<db::Table*>(&RQUI_),
                         static_cast<db::Table*>(&CTZ_), static_cast<db::Table*>(&OCPI_),
                         static_cast<db::Table*>(&OCP_)})
      assignmentView_.addRelated(*t);
    assignmentView_.setFillRow([this] { fillAssignment(); });
    assignmentView_.addOrder(&RQUZ_.RQUZLLAVE1);
    (void)assignmentView_.setFilter(kUsersRequisitions);  // a constant that parses
    assignments_->follow(*suppliers_, [this] { RQUZ_.IDTERCERO = PRO_.IDTERCERO; });
    assignmentView_.setRange(1);
    return Frame::setup();
  }

 private:
  void fillAssignment() {
    RQU_.clear();
    RQU_.CNSRQU = RQUZ_.CNSRQU;
    readOrClear(RQU_, RQU_.RQULLAVE0);
    RQUI_.clear();
    RQUI_.CNSRQU = RQUZ_.CNSRQU;
    RQUI_.ITEM_RQU = RQUZ_.ITEM_RQU;
    readOrClear(RQUI_, RQUI_.RQUILLAVE);
    CTZ_.clear();
    CTZ_.CNSCTZ = RQUZ_.CNSCTZ;
    readOrClear(CTZ_, CTZ_.CTZLLAVE0);
    followToPurchaseOrder();
  }

  gxdata::PRO_Table& PRO_;
  gxdata::RQUZ_Table& RQUZ_;
  gxdata::RQU_Table& RQU_;
  gxdata::RQUI_Table& RQUI_;
  gxdata::CTZ_Table& CTZ_;
  gxdata::OCPI_Table& OCPI_;
  gxdata::OCP_Table& OCP_;
  rt::expr::BindingTable names_;
  classlib::BrowseView supplierView_, assignmentView_;
  classlib::BrowseList* suppliers_ = nullptr;
  classlib::BrowseList* assignments_ = nullptr;
};

}  // namespace

void SlcPROasg() {
  SlcPROasgWindow w;
  w.runProcedure();
}

}  // namespace pavrq
