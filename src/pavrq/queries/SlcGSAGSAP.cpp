// SlcGSAGSAP: "Ranking de Proveedores". The supply groups of the user's warehouse and, for the
// highlighted group, its suppliers in ranking order (the lowest index first).
#include <array>

#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_window.h"

namespace pavrq {

namespace {

using namespace queries::catalog;

constexpr const char* kProcedureName = "Pavrq:SlcGSAGSAP";
constexpr const char* kTitle = "Ranking de Proveedores";

constexpr auto kWindow = std::to_array<ControlSpec>({
    {Kind::Sheet, "?CurrentTab", "", ""},
    {Kind::Tab, "?Tab:1", "Por Grupo de Suministro", "?CurrentTab"},
    {Kind::Entry, "?GSA:UPG", "Grupo :", "?Tab:1", "@s2", "Unión Proveedor Grupo"},
    {Kind::List, "?Browse:1", "", ""},
    {Kind::Button, "?Select:2", "&Seleccionar", ""},
    {Kind::List, "?List", "", ""},
    {Kind::Button, "?Close", "Salir", ""},
    {Kind::Button, "?Help", "Ayuda", ""},
});

const std::array<ListSpec, 2> kLists{{
    {"?Browse:1",
     {{"Upg", "@s2", 3, "GSA:UPG"},
      {"Descripcion", "@s30", 30, "GSA:DESCRIPCION"},
      {"Comprador", "@s2", 9, "GSA:COMPRADOR"},
      {"", "@s20", 0, "GSA:COMPANIA"},
      {"", "@s2", 0, "GSA:BODEGA"}}},
    {"?List",
     {{"Proveedor", "@s10", 10, "GSAP:IDTERCERO"},
      {"Razón Social", "@s60", 60, "PRO:RAZONSOCIAL"},
      {"Ranking", "@n6.2", 7, "GSAP:INDICE"},
      {"", "@s20", 0, "GSAP:COMPANIA"},
      {"", "@s2", 0, "GSAP:BODEGA"},
      {"", "@s4", 0, "GSAP:UPG"}}},
}};

constexpr std::array kRestrictable{"?Select:2", "?GSA:UPG", "?Help", "?Close"};

class SlcGSAGSAPWindow : public QueryWindow {
 public:
  SlcGSAGSAPWindow()
      : QueryWindow(kProcedureName, kTitle),
        GSA_(gxdata::GSA()),
        GSAP_(gxdata::GSAP()),
        PRO_(gxdata::PRO()),
        groupView_(GSA_),
        rankingView_(GSAP_) {
    buildWindow(window_, kWindow, kLists,
                [this](std::string_view) { return rt::Binding::of(GSA_.UPG); });
    groups_ = &addQueryList("?Browse:1", groupView_, "?Select:2");
    ranking_ = &addQueryList("?List", rankingView_);
    registerLists();
    groups_->setEntryLocator("?GSA:UPG");
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level setup() override {
    GSA_.COMPANIA = GLO::CIAUSR;
    GSA_.BODEGA = GLO::BODEGA;
    groupView_.addOrder(&GSA_.GSALLAVE, classlib::LocatorKind::Entry, "GSA:UPG");
    groupView_.setRange(2);

    // The group's suppliers, by the ranking that the key's component after the group holds.
    rankingView_.addRelated(PRO_);
    rankingView_.setFillRow([this] {
      PRO_.clear();
      PRO_.IDTERCERO = GSAP_.IDTERCERO;
      readOrClear(PRO_, PRO_.PROLLAVE);
    });
    rankingView_.addOrder(&GSAP_.GSAPLLAVE2, classlib::LocatorKind::Step, "GSAP:INDICE");
    ranking_->follow(*groups_, [this] {
      GSAP_.COMPANIA = GSA_.COMPANIA;
      GSAP_.BODEGA = GSA_.BODEGA;
      GSAP_.UPG = GSA_.UPG;
    });
    rankingView_.setRange(3);
    return Frame::setup();
  }

 private:
  gxdata::GSA_Table& GSA_;
  gxdata::GSAP_Table& GSAP_;
  gxdata::PRO_Table& PRO_;
  classlib::BrowseView groupView_, rankingView_;
  classlib::BrowseList* groups_ = nullptr;
  classlib::BrowseList* ranking_ = nullptr;
};

}  // namespace

void SlcGSAGSAP() {
  SlcGSAGSAPWindow w;
  w.runProcedure();
}

}  // namespace pavrq
