// SlcPROGSAP: "Grupos de Articulos que Suministra". For the supplier typed or chosen, the
// supply groups it serves in the user's company and warehouse, and the articles of the
// highlighted group, whatever their company or warehouse.
#include <array>
#include <string>

#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_window.h"
#include "runtime/expr/binding_table.h"
#include "runtime/text.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

using namespace queries::catalog;

constexpr const char* kProcedureName = "Pavrq:SlcPROGSAP";
constexpr const char* kTitle = "Grupos de Articulos que Suministra";

constexpr auto kWindow = std::to_array<ControlSpec>({
    {Kind::Entry, "?glo:IDTERCERO", "Proveedor : ", "", "@s20", ""},
    {Kind::Button, "?CallLookup", "...", ""},
    {Kind::Sheet, "?CurrentTab", "", ""},
    {Kind::Tab, "?Tab:1", "Por Proveedor", "?CurrentTab"},
    {Kind::Display, "?PRO:RAZONSOCIAL", "", "?Tab:1", "@s60"},
    {Kind::List, "?Browse:1", "", ""},
    {Kind::Button, "?Select:2", "&Seleccionar", ""},
    {Kind::Sheet, "?Sheet2", "", ""},
    {Kind::Tab, "?Tab:2", "Articulo", "?Sheet2"},
    {Kind::List, "?List", "", "?Tab:2"},
    {Kind::Button, "?Close", "Salir", ""},
    {Kind::Button, "?Help", "Ayuda", ""},
});

const std::array<ListSpec, 2> kLists{{
    {"?Browse:1",
     {{"Grupo", "@s2", 5, "GSAP:UPG"},
      {"Descripcion", "@s30", 30, "GSA:DESCRIPCION"},
      {"Comprador", "@s20", 20, "GSA:COMPRADOR"},
      {"", "@s20", 0, "GSAP:COMPANIA"},
      {"", "@s2", 0, "GSAP:BODEGA"},
      {"", "@s20", 0, "GSAP:IDTERCERO"},
      {"", "@s20", 0, "GSA:COMPANIA"},
      {"", "@s2", 0, "GSA:BODEGA"},
      {"", "@s4", 0, "GSA:UPG"}}},
    {"?List",
     {{"Articulo", "@s16", 16, "ART:ARTICULO"},
      {"Descripcion", "@s60", 60, "ART:DESCRIPCION"},
      {"", "@s20", 0, "ART:COMPANIA"},
      {"", "@s2", 0, "ART:BODEGA"},
      {"", "@s4", 0, "ART:UPG"},
      {"", "@n10", 0, "ART:CNSART"}}},
}};

constexpr std::array kRestrictable{"?CallLookup", "?glo:IDTERCERO", "?Select:2", "?Close", "?Help"};

constexpr int kSupplierLookup = 1;  // SLCPROCATG

constexpr const char* kUsersGroups = "(gsap:compania = glo:ciausr and gsap:bodega = glo:bodega)";
// An article belongs to the highlighted group when its group code, without trailing blanks and
// in capitals, is that group's; an article without a group never does. The comparison goes
// into the statement, so the list reads a page whatever the table holds.
constexpr const char* kGroupsArticles = "ART:UPG <> '' AND UPPER(ART:UPG) = loc:upg";

class SlcPROGSAPWindow : public QueryWindow {
 public:
  SlcPROGSAPWindow()
      : QueryWindow(kProcedureName, kTitle),
        GSAP_(gxdata::GSAP()),
        GSA_(gxdata::GSA()),
        PRO_(gxdata::PRO()),
        ART_(gxdata::ART()),
        groupView_(GSAP_),
        articleView_(ART_) {
    buildWindow(window_, kWindow, kLists, [this](std::string_view use) {
      return use == "?PRO:RAZONSOCIAL" ? rt::Binding::of(PRO_.RAZONSOCIAL)
                                       : rt::Binding::of(GLO::IDTERCERO);
    });
    groups_ = &addQueryList("?Browse:1", groupView_, "?Select:2");
    articles_ = &addQueryList("?List", articleView_);
    registerLists();
    supplierField_ = window_.idOf("?glo:IDTERCERO");
    lookupButton_ = window_.idOf("?CallLookup");
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level setup() override {
    primeArticle();
    names_.bind("glo:ciausr", &GLO::CIAUSR);
    names_.bind("glo:bodega", &GLO::BODEGA);
    names_.bind("loc:upg", [this] { return rt::expr::Value(group_); });

    groupView_.setNames(&names_);
    groupView_.addRelated(GSA_);
    groupView_.setFillRow([this] {
      GSA_.clear();
      GSA_.COMPANIA = GLO::CIAUSR;
      GSA_.BODEGA = GLO::BODEGA;
      GSA_.UPG = GSAP_.UPG;
      readOrClear(GSA_, GSA_.GSALLAVE);
    });
    groupView_.addOrder(&GSAP_.GSAPLLAVE3, classlib::LocatorKind::Step, "GSAP:COMPANIA");
    GSAP_.IDTERCERO = PRO_.IDTERCERO;
    groupView_.setRange(1);
    (void)groupView_.setFilter(kUsersGroups);  // a constant that parses

    articleView_.setNames(&names_);
    (void)articleView_.setFilter(kGroupsArticles);
    articles_->follow(*groups_, [this] { group_ = rt::upper(rt::clip(GSAP_.UPG.view())); });
    return Frame::setup();
  }

  Level takeEvent(const rt::Event& e) override {
    // The supplier selector always starts with this parameter, whatever another left there.
    GLO::STRING = "Proveedor";
    primeArticle();
    return QueryWindow::takeEvent(e);
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == supplierField_) {
      acceptSupplier();
      return Level::Notify;
    }
    if (control == lookupButton_) {
      update();
      PRO_.IDTERCERO = GLO::IDTERCERO;
      if (run(kSupplierLookup, gxdata::kSelect) == gxdata::kCompleted)
        GLO::IDTERCERO = PRO_.IDTERCERO;
      refresh();
      return Level::Notify;
    }
    return QueryWindow::takeAccepted(control);
  }

  std::function<void()> childProcedure(int number) override {
    if (number == kSupplierLookup) return toblin::SLCPROCATG;
    return {};
  }

 private:
  void primeArticle() {
    ART_.COMPANIA = GLO::CIAUSR;
    ART_.BODEGA = GLO::BODEGA;
  }

  // The supplier typed: one that PRO holds shows its groups; any other opens the selector.
  void acceptSupplier() {
    if (GLO::IDTERCERO.clipped().empty() && !window_.at(supplierField_).required) {
      window_.display();
      return;
    }
    PRO_.IDTERCERO = GLO::IDTERCERO;
    if (PRO_.get(PRO_.PROLLAVE).ok()) {
      refresh();
      return;
    }
    if (run(kSupplierLookup, gxdata::kSelect) == gxdata::kCompleted) {
      GLO::IDTERCERO = PRO_.IDTERCERO;
      refresh();
    } else {
      window_.select(supplierField_);
    }
  }

  // The groups of the supplier in the PRO buffer, and the window shown again.
  void refresh() {
    GSAP_.IDTERCERO = PRO_.IDTERCERO;
    groupView_.refreshRange();
    (void)groups_->home();  // a failed read was shown by the list
    window_.display();
  }

  gxdata::GSAP_Table& GSAP_;
  gxdata::GSA_Table& GSA_;
  gxdata::PRO_Table& PRO_;
  gxdata::ART_Table& ART_;
  std::string group_;  // the highlighted group's code, clipped and in capitals
  rt::expr::BindingTable names_;
  classlib::BrowseView groupView_, articleView_;
  classlib::BrowseList* groups_ = nullptr;
  classlib::BrowseList* articles_ = nullptr;
  rt::ControlId supplierField_ = rt::kNoControl, lookupButton_ = rt::kNoControl;
};

}  // namespace

void SlcPROGSAP() {
  SlcPROGSAPWindow w;
  w.runProcedure();
}

}  // namespace pavrq
