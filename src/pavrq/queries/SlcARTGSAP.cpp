// SlcARTGSAP: "Quien Suministra Articulos". The articles of the user's warehouse with their
// stock on hand and period balance, the suppliers of the highlighted article's supply group,
// and the contacts of the highlighted supplier.
#include <array>
#include <cmath>

#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_window.h"
#include "runtime/expr/binding_table.h"

namespace pavrq {

namespace {

using namespace queries::catalog;

constexpr const char* kProcedureName = "Pavrq:SlcARTGSAP";
constexpr const char* kTitle = "Quien Suministra Articulos";

constexpr auto kWindow = std::to_array<ControlSpec>({
    {Kind::Sheet, "?CurrentTab", "", ""},
    {Kind::Tab, "?Tab:1", "Por Articulo", "?CurrentTab"},
    {Kind::Entry, "?ART:ARTICULO", "Articulo:", "?Tab:1", "@s16", "Código del Articulo"},
    {Kind::Tab, "?Tab:2", "Por Descripcion", "?CurrentTab"},
    {Kind::Entry, "?ART:DESCRIPCION", "Descripcion :", "?Tab:2", "@s60",
     "Descripción del Articulo"},
    {Kind::List, "?Browse:1", "", ""},
    {Kind::Button, "?Select:2", "&Seleccionar", ""},
    {Kind::Group, "?Group:1", "Proveedores Que lo Suministran", ""},
    {Kind::List, "?List", "", "?Group:1"},
    {Kind::Group, "?Group:2", "Contactos", ""},
    {Kind::List, "?List:2", "", "?Group:2"},
    {Kind::Button, "?Close", "Salir", ""},
    {Kind::Button, "?Help", "Ayuda", ""},
});

const std::array<ListSpec, 3> kLists{{
    {"?Browse:1",
     {{"Articulo", "@s16", 16, "ART:ARTICULO"},
      {"Descripción", "@s60", 60, "ART:DESCRIPCION"},
      {"Cantidad Inicial", "@n12.2", 16, "SAI:Q_INICIAL"},
      {"Existencia", "@n-17.2", 17, "LOC:EXIST"},
      {"Grupo", "@s2", 5, "ART:UPG"},
      {"Descripcion", "@s30", 30, "GSA:DESCRIPCION"},
      {"Existencia Periodo", "@n12.2", 18, "SAI:EXIST"},
      {"Costo", "@n14.2", 14, "SAI:COSTO"},
      {"Bodega", "@s2", 6, "ART:BODEGA"},
      {"", "@n10", 0, "ART:CNSART"},
      {"", "@s20", 0, "ART:COMPANIA"}},
     {{"Upg", 5, 6}}},
    {"?List",
     {{"Proveedor", "@s10", 10, "GSAP:IDTERCERO"},
      {"Razón Social", "@s60", 60, "PRO:RAZONSOCIAL"},
      {"Teléfono", "@s35", 35, "PRO:TELEFONOS"},
      {"Dirección", "@s10", 10, "PRO:DIRECCION"},
      {"", "@s20", 0, "GSAP:COMPANIA"},
      {"", "@s2", 0, "GSAP:BODEGA"},
      {"", "@s4", 0, "GSAP:UPG"}}},
    {"?List:2",
     {{"Nombre", "@s35", 35, "PROT:NOMBRE"},
      {"Teléfono del usuario", "@s12", 20, "PROT:TELEFONO"},
      {"Email", "@s40", 40, "PROT:EMAIL"},
      {"Sexo", "@s1", 4, "PROT:SEXO"},
      {"Dirección del usuario", "@s30", 30, "PROT:DIRECCION"}}},
}};

constexpr std::array kRestrictable{"?Select:2", "?ART:ARTICULO", "?Help", "?Close",
                                   "?ART:DESCRIPCION"};

class SlcARTGSAPWindow : public QueryWindow {
 public:
  SlcARTGSAPWindow()
      : QueryWindow(kProcedureName, kTitle),
        ART_(gxdata::ART()),
        GSA_(gxdata::GSA()),
        SAI_(gxdata::SAI()),
        GSAP_(gxdata::GSAP()),
        PRO_(gxdata::PRO()),
        PROT_(gxdata::PROT()),
        articleView_(ART_),
        supplierView_(GSAP_),
        contactView_(PROT_) {
    buildWindow(window_, kWindow, kLists, [this](std::string_view use) {
      return use == "?ART:ARTICULO" ? rt::Binding::of(ART_.ARTICULO)
                                    : rt::Binding::of(ART_.DESCRIPCION);
    });
    articles_ = &addQueryList("?Browse:1", articleView_, "?Select:2");
    suppliers_ = &addQueryList("?List", supplierView_);
    contacts_ = &addQueryList("?List:2", contactView_, "", false);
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
    GSAP_.COMPANIA = GLO::CIAUSR;
    GSAP_.BODEGA = GLO::BODEGA;

    articleNames_.bind("loc:exist", &exist_);
    articleView_.setNames(&articleNames_);
    articleView_.addRowValue("LOC:EXIST");
    articleView_.addRelated(GSA_);
    articleView_.addRelated(SAI_);
    articleView_.setFillRow([this] { fillArticle(); });
    articleView_.addOrder(&ART_.ARTLLAVE, classlib::LocatorKind::Entry, "ART:ARTICULO");
    articleView_.addOrder(&ART_.ARTLLAVE5, classlib::LocatorKind::Entry, "ART:DESCRIPCION");
    articleView_.setRange(2);

    supplierView_.addRelated(PRO_);
    supplierView_.setFillRow([this] {
      PRO_.clear();
      PRO_.IDTERCERO = GSAP_.IDTERCERO;
      readOrClear(PRO_, PRO_.PROLLAVE);
    });
    supplierView_.addOrder(&GSAP_.GSAPLLAVE, classlib::LocatorKind::Step, "GSAP:IDTERCERO");
    suppliers_->follow(*articles_, [this] {
      GSAP_.COMPANIA = GLO::CIAUSR;
      GSAP_.BODEGA = GLO::BODEGA;
      GSAP_.UPG = ART_.UPG;
    });
    supplierView_.setRange(3);

    contactView_.addOrder(&PROT_.PROTLLAVE1, classlib::LocatorKind::Step, "PROT:IDCONTACTO");
    contacts_->follow(*suppliers_, [this] { PROT_.IDTERCERO = GSAP_.IDTERCERO; });
    contactView_.setRange(1);
    return Frame::setup();
  }

 private:
  // The group's description and this month's stock; the stock check leaves the balance row it
  // read in the SAI buffer, which the three balance columns show.
  void fillArticle() {
    GSA_.clear();
    GSA_.COMPANIA = GLO::CIAUSR;
    GSA_.BODEGA = GLO::BODEGA;
    GSA_.UPG = ART_.UPG;
    readOrClear(GSA_, GSA_.GSALLAVE);
    exist_ = std::round(stockOnHand(ART_.BODEGA.view(), ART_.ARTICULO.view()) * 100) / 100;
  }

  gxdata::ART_Table& ART_;
  gxdata::GSA_Table& GSA_;
  gxdata::SAI_Table& SAI_;
  gxdata::GSAP_Table& GSAP_;
  gxdata::PRO_Table& PRO_;
  gxdata::PROT_Table& PROT_;
  double exist_ = 0;  // LOC:EXIST of the article row being filled
  rt::expr::BindingTable articleNames_;
  classlib::BrowseView articleView_, supplierView_, contactView_;
  classlib::BrowseList* articles_ = nullptr;
  classlib::BrowseList* suppliers_ = nullptr;
  classlib::BrowseList* contacts_ = nullptr;
};

}  // namespace

void SlcARTGSAP() {
  SlcARTGSAPWindow w;
  w.runProcedure();
}

}  // namespace pavrq
