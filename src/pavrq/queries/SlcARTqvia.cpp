// SlcARTqvia: "Articulos Cantidades - Via". The articles of the user's warehouse with their
// stock on hand, the requisition items that ask for the highlighted article (of any company or
// warehouse) and the assignments of the highlighted item, with the quotation and purchase
// order that followed.
//
// "Cantidad en Via" shows LOC:Q_VIA, which nothing computes: it stays at zero.
#include <array>

#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_window.h"
#include "runtime/expr/binding_table.h"

namespace pavrq {

namespace {

using namespace queries::catalog;

constexpr const char* kProcedureName = "Pavrq:SlcARTqvia";
constexpr const char* kTitle = "Articulos Cantidades - Via";

constexpr auto kWindow = std::to_array<ControlSpec>({
    {Kind::Sheet, "?CurrentTab", "", ""},
    {Kind::Tab, "?Tab:1", "Por Articulo", "?CurrentTab"},
    {Kind::Entry, "?ART:ARTICULO", "Articulo :", "?Tab:1", "@s16", "Código del Articulo"},
    {Kind::Tab, "?Tab:2", "Por Descripcion", "?CurrentTab"},
    {Kind::Entry, "?ART:DESCRIPCION", "Descripcion :", "?Tab:2", "@s60",
     "Descripción del Articulo"},
    {Kind::List, "?Browse:1", "", ""},
    {Kind::Button, "?Select:2", "&Seleccionar", ""},
    {Kind::Sheet, "?Sheet2", "", ""},
    {Kind::Tab, "?Tab:3", "Requisiciones", "?Sheet2"},
    {Kind::List, "?List", "", "?Tab:3"},
    {Kind::Tab, "?Tab:4", "Asignaciones", "?Sheet2"},
    {Kind::Display, "?PRO:RAZONSOCIAL", "", "?Tab:4", "@s60"},
    {Kind::List, "?List:2", "", "?Tab:4"},
    {Kind::Button, "?Close", "Salir", ""},
    {Kind::Button, "?Help", "Ayuda", ""},
});

const std::array<ListSpec, 3> kLists{{
    {"?Browse:1",
     {{"Articulo", "@s16", 16, "ART:ARTICULO"},
      {"Descripción", "@s60", 60, "ART:DESCRIPCION"},
      {"Marca", "@s15", 15, "ART:MARCA"},
      {"Cantidad en Via", "@n-10.2", 15, "LOC:Q_VIA"},
      {"Existencia", "@n-18.2", 18, "LOC:EXIST"},
      {"Bodega", "@s2", 6, "ART:BODEGA"},
      {"", "@n10", 0, "ART:CNSART"},
      {"", "@s20", 0, "ART:COMPANIA"}}},
    {"?List",
     {{"Nro", "@s16", 16, "RQU:NRO_RQU"},
      {"Item", "@s4", 4, "RQUI:ITEM_RQU"},
      {"Q Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA"},
      {"", "@s40", 0, "RQUI:CNSRQU"},
      {"", "@s16", 0, "RQUI:ARTICULO"},
      {"", "@s40", 0, "RQU:CNSRQU"}}},
    {"?List:2",
     {{"Proveedor", "@s20", 20, "RQUZ:IDTERCERO"},
      {"Nro", "@s16", 16, "CTZ:NRO_CTZ"},
      {"Item", "@s4", 4, "RQUZ:ITEM_CTZ"},
      {"Nro", "@s16", 16, "OCP:NRO_OC"},
      {"Item Oc", "@s4", 7, "OCPI:ITEM_OC"},
      {"Tipo Req", "@s1", 8, "RQUZ:TIPO_REQ"},
      {"", "@s60", 0, "PRO:RAZONSOCIAL"},
      {"", "@s40", 0, "RQUZ:CNSRQU"},
      {"", "@s40", 0, "RQUZ:CNSCTZ"},
      {"", "@s4", 0, "RQUZ:ITEM_RQU"},
      {"", "@s16", 0, "RQUZ:ARTICULO"}},
     {{"Cotizacion", 2, 3}, {"Orden de Compra", 4, 5}}},
}};

constexpr std::array kRestrictable{"?Select:2", "?Close", "?Help", "?ART:ARTICULO",
                                   "?ART:DESCRIPCION"};

class SlcARTqviaWindow : public QueryWindow {
 public:
  SlcARTqviaWindow()
      : QueryWindow(kProcedureName, kTitle),
        ART_(gxdata::ART()),
        RQUI_(gxdata::RQUI()),
        RQU_(gxdata::RQU()),
        RQUZ_(gxdata::RQUZ()),
        PRO_(gxdata::PRO()),
        CTZ_(gxdata::CTZ()),
        OCPI_(gxdata::OCPI()),
        OCP_(gxdata::OCP()),
        articleView_(ART_),
        itemView_(RQUI_),
        assignmentView_(RQUZ_) {
    buildWindow(window_, kWindow, kLists, [this](std::string_view use) -> rt::Binding {
      if (use == "?ART:ARTICULO") return rt::Binding::of(ART_.ARTICULO);
      if (use == "?ART:DESCRIPCION") return rt::Binding::of(ART_.DESCRIPCION);
      return rt::Binding::of(PRO_.RAZONSOCIAL);
    });
    articles_ = &addQueryList("?Browse:1", articleView_, "?Select:2");
    items_ = &addQueryList("?List", itemView_);
    assignments_ = &addQueryList("?List:2", assignmentView_);
    registerLists();
    tabOrder("?Tab:1", *articles_, 1);
    tabOrder("?Tab:2", *articles_, 2);
    entryLocator("?ART:ARTICULO", *articles_);
    entryLocator("?ART:DESCRIPCION", *articles_);
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level setup() override {
    ART_.COMPANIA = GLO::CIAUSR;
    ART_.BODEGA = GLO::BODEGA;
    names_.bind("loc:q_via", &onTheWay_);
    names_.bind("loc:exist", &exist_);
    articleView_.setNames(&names_);
    articleView_.addRowValue("LOC:Q_VIA");
    articleView_.addRowValue("LOC:EXIST");
    articleView_.setFillRow(
        [this] { exist_ = stockOnHand(ART_.BODEGA.view(), ART_.ARTICULO.view()); });
    articleView_.addOrder(&ART_.ARTLLAVE, classlib::LocatorKind::Entry, "ART:ARTICULO");
    articleView_.addOrder(&ART_.ARTLLAVE5, classlib::LocatorKind::Entry, "ART:DESCRIPCION");
    articleView_.setRange(2);

    // Every item of the article code, whatever its requisition's company or warehouse.
    itemView_.addRelated(RQU_);
    itemView_.setFillRow([this] {
      RQU_.clear();
      RQU_.CNSRQU = RQUI_.CNSRQU;
      readOrClear(RQU_, RQU_.RQULLAVE0);
    });
    itemView_.addOrder(&RQUI_.RQUILLAVE1, classlib::LocatorKind::Step, "RQUI:CNSRQU");
    items_->follow(*articles_, [this] { RQUI_.ARTICULO = ART_.ARTICULO; });
    itemView_.setRange(1);

    for (db::Table* t : {static_cast<db::Table*>(&PRO_), static_cast<db::Table*>(&CTZ_),
                         static_cast<db::Table*>(&OCPI_), static_cast<db::Table*>(&OCP_)})
      assignmentView_.addRelated(*t);
    assignmentView_.setFillRow([this] { fillAssignment(); });
    assignmentView_.addOrder(&RQUZ_.RQUZLLAVE, classlib::LocatorKind::Step, "RQUZ:ARTICULO");
    assignments_->follow(*items_, [this] {
      RQUZ_.CNSRQU = RQUI_.CNSRQU;
      RQUZ_.ITEM_RQU = RQUI_.ITEM_RQU;
    });
    assignmentView_.setRange(2);
    // The supplier's name above the list is the highlighted assignment's.
    assignments_->onNewSelection([this] {
      if (assignments_->selected() == 0) PRO_.clear();
      window_.display();
    });
    return Frame::setup();
  }

 private:
  void fillAssignment() {
    PRO_.clear();
    PRO_.IDTERCERO = RQUZ_.IDTERCERO;
    readOrClear(PRO_, PRO_.PROLLAVE);
    CTZ_.clear();
    CTZ_.CNSCTZ = RQUZ_.CNSCTZ;
    readOrClear(CTZ_, CTZ_.CTZLLAVE0);
    followToPurchaseOrder();
  }

  gxdata::ART_Table& ART_;
  gxdata::RQUI_Table& RQUI_;
  gxdata::RQU_Table& RQU_;
  gxdata::RQUZ_Table& RQUZ_;
  gxdata::PRO_Table& PRO_;
  gxdata::CTZ_Table& CTZ_;
  gxdata::OCPI_Table& OCPI_;
  gxdata::OCP_Table& OCP_;
  double onTheWay_ = 0;  // LOC:Q_VIA
  double exist_ = 0;     // LOC:EXIST of the article row being filled
  rt::expr::BindingTable names_;
  classlib::BrowseView articleView_, itemView_, assignmentView_;
  classlib::BrowseList* articles_ = nullptr;
  classlib::BrowseList* items_ = nullptr;
  classlib::BrowseList* assignments_ = nullptr;
};

}  // namespace

void SlcARTqvia() {
  SlcARTqviaWindow w;
  w.runProcedure();
}

}  // namespace pavrq
