// SlcART: "Consulta de Articulos". The articles of the user's warehouse in five orders, each
// tab with the entry field that positions the list, the article type in words, and the stock
// on hand of the highlighted article ("Existencia :"), which follows every move of the list.
#include <array>
#include <string_view>

#include "brix/brix.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_window.h"
#include "runtime/expr/binding_table.h"
#include "runtime/text.h"

namespace pavrq {

namespace {

using namespace queries::catalog;

constexpr const char* kProcedureName = "Pavrq:SlcART";
constexpr const char* kTitle = "Consulta de Articulos";

constexpr auto kWindow = std::to_array<ControlSpec>({
    {Kind::Sheet, "?CurrentTab", "", ""},
    {Kind::Tab, "?Tab:1", "Por Articulo", "?CurrentTab"},
    {Kind::Entry, "?ART:ARTICULO", "&Articulo :", "?Tab:1", "@s16", "Código del Articulo"},
    {Kind::Display, "?LOC:EXIST", "Existencia :", "?Tab:1", "@n-18.2"},
    {Kind::Tab, "?Tab:2", "Por Descripción", "?CurrentTab"},
    {Kind::Entry, "?ART:DESCRIPCION", "&Descripción:", "?Tab:2", "@s60",
     "Descripción del Articulo"},
    {Kind::Tab, "?Tab:3", "Por Presentacion", "?CurrentTab"},
    {Kind::Entry, "?ART:PRESENTACION", "Presentacion :", "?Tab:3", "@s40",
     "Descripción del Articulo"},
    {Kind::Tab, "?Tab:4", "Por Descripcion Alterna", "?CurrentTab"},
    {Kind::Entry, "?ART:DESCALTERNA", "Descripcion Alterna :", "?Tab:4", "@s80",
     "Identificacion Alterna"},
    {Kind::Tab, "?Tab:5", "Por Id. Alterna", "?CurrentTab"},
    {Kind::Entry, "?ART:IDALTERNA", "Id. Alterna :", "?Tab:5", "@s20", "Identificacion Alterna"},
    {Kind::List, "?Browse:1", "", ""},
    {Kind::Button, "?Select:2", "&Seleccionar", ""},
    {Kind::Button, "?Close", "Salir", ""},
    {Kind::Button, "?Help", "Ayuda", ""},
});

const std::array<ListSpec, 1> kLists{{
    {"?Browse:1",
     {{"Articulo", "@s16", 16, "ART:ARTICULO"},
      {"Descripción", "@s60", 60, "ART:DESCRIPCION"},
      {"Presentacion", "@s40", 40, "ART:PRESENTACION"},
      {"Tipo", "@s1", 4, "ART:TIPO"},
      {"Descripcion", "@s10", 11, "LOC:TIPO"},
      {"Descripcion", "@s80", 80, "ART:DESCALTERNA"},
      {"Identificacion", "@s20", 20, "ART:IDALTERNA"},
      {"Marca", "@s15", 15, "ART:MARCA"},
      {"Fecha de Ultima Transaccion", "@d6.", 27, "ART:F_ULTTRANS"},
      {"", "@n10", 0, "ART:CNSART"},
      {"", "@s20", 0, "ART:COMPANIA"},
      {"", "@s2", 0, "ART:BODEGA"}},
     {{"Tipo", 4, 5}, {"ALTERNAS", 6, 7}}},
}};

constexpr std::array kRestrictable{
    "?Select:2",        "?ART:ARTICULO",  "?ART:DESCRIPCION", "?ART:PRESENTACION",
    "?ART:DESCALTERNA", "?ART:IDALTERNA", "?Close",           "?Help"};

// The tabs in order, each with its key and the field that positions the list.
struct TabSpec {
  const char* tab;
  const char* entry;
  const char* field;
};
constexpr std::array<TabSpec, 5> kTabs{{
    {"?Tab:1", "?ART:ARTICULO", "ART:ARTICULO"},
    {"?Tab:2", "?ART:DESCRIPCION", "ART:DESCRIPCION"},
    {"?Tab:3", "?ART:PRESENTACION", "ART:PRESENTACION"},
    {"?Tab:4", "?ART:DESCALTERNA", "ART:DESCALTERNA"},
    {"?Tab:5", "?ART:IDALTERNA", "ART:IDALTERNA"},
}};

// The article type in words; the code is compared as it stands ("u" is no type).
const char* typeWord(std::string_view code) {
  if (code == "U") return "Unico";
  if (code == "C") return "Compuesto";
  return "Indefinido";
}

class SlcARTWindow : public QueryWindow {
 public:
  SlcARTWindow() : QueryWindow(kProcedureName, kTitle), ART_(gxdata::ART()), view_(ART_) {
    buildWindow(window_, kWindow, kLists, [this](std::string_view use) -> rt::Binding {
      if (use == "?LOC:EXIST") return rt::Binding::of(exist_);
      if (use == "?ART:ARTICULO") return rt::Binding::of(ART_.ARTICULO);
      if (use == "?ART:DESCRIPCION") return rt::Binding::of(ART_.DESCRIPCION);
      if (use == "?ART:PRESENTACION") return rt::Binding::of(ART_.PRESENTACION);
      if (use == "?ART:DESCALTERNA") return rt::Binding::of(ART_.DESCALTERNA);
      return rt::Binding::of(ART_.IDALTERNA);
    });
    articles_ = &addQueryList("?Browse:1", view_, "?Select:2");
    registerLists();
    for (size_t i = 0; i < kTabs.size(); ++i) {
      tabOrder(kTabs[i].tab, *articles_, static_cast<int>(i) + 1);
      entryLocator(kTabs[i].entry, *articles_);
    }
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level setup() override {
    ART_.COMPANIA = GLO::CIAUSR;
    ART_.BODEGA = GLO::BODEGA;
    period_ = currentPeriod();
    names_.bind("loc:tipo", &tipo_);
    view_.setNames(&names_);
    view_.addRowValue("LOC:TIPO");
    view_.setFillRow([this] { tipo_ = typeWord(ART_.TIPO.clipped()); });
    const db::Key* keys[] = {&ART_.ARTLLAVE, &ART_.ARTLLAVE5, &ART_.ARTLLAVE8, &ART_.ARTLLAVE4,
                             &ART_.ARTLLAVE3};
    for (size_t i = 0; i < kTabs.size(); ++i)
      view_.addOrder(keys[i], classlib::LocatorKind::Entry, kTabs[i].field);
    view_.setRange(2);  // the user's company and warehouse, in every order
    // Each new highlight (and each page read) shows the stock of the highlighted article.
    articles_->onNewSelection([this] { showStock(); });
    return Frame::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == articles_->control()) showStock();
    return QueryWindow::takeAccepted(control);
  }

 private:
  void showStock() {
    gxdata::PCTO_Group& PCTO = GLO::PCTO;
    PCTO.clear();
    exist_ = brixal::VEREXIST(ART_.BODEGA.view(), ART_.ARTICULO.view(), period_.year, period_.month,
                              PCTO, 0, 0, 0, 0);
    window_.display();
  }

  gxdata::ART_Table& ART_;
  Period period_{};
  rt::Text<10> tipo_;  // LOC:TIPO of the row being filled
  double exist_ = 0;   // LOC:EXIST of the highlighted article
  rt::expr::BindingTable names_;
  classlib::BrowseView view_;
  classlib::BrowseList* articles_ = nullptr;
};

}  // namespace

void SlcART() {
  SlcARTWindow w;
  w.runProcedure();
}

}  // namespace pavrq
