// SlcART: "Consulta de Articulos". The articles of the user's warehouse in five orders, each
// tab with the entry field that positions the list, the article type in words, and the stock
// on hand of the highlighted article ("Existencia :"), which follows every move of the list.
#include <string_view>

#include "brix/brix.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/queries/catalog_reads.h"
#include "pavrq/queries/queries.h"
#include "runtime/expr/binding_table.h"
#include "runtime/text.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

struct Vars {
  // This is a reference to the table's shared record buffer, so the entry fields, the range values
  // and the stock lookup all work on the one record that gxdata::ART() returns.
  gxdata::ART_Table& ART;
  double& exist;  // LOC:EXIST of the highlighted article
};
using Kind = core::SpecKind;
using core::kRestricted;

constexpr const char* kList = "?Browse:1";

// The numbers in .groups count columns from 1: "Tipo" spans 4 and 5 (ART:TIPO and LOC:TIPO) and
// "ALTERNAS" spans 6 and 7, so a column inserted before them means shifting these numbers too. The
// columns of width 0 still have cells, and RowList::sort can order by their labels. That sort also
// reads each cell through its picture, so the picture decides whether a column orders as text,
// number or date.
const core::Declaration<Vars> kSlcART{
    .identity = {.exportName = "PAVRQ:SLCART",
                 .procedureName = "Pavrq:SlcART",
                 .title = "Consulta de Articulos",
                 .run = SlcART},
    .controls =
        {
            {Kind::Sheet, "?CurrentTab"},
            {Kind::Tab, "?Tab:1", "Por Articulo", "", "", "?CurrentTab"},
            {Kind::Entry, "?ART:ARTICULO", "&Articulo :", "@s16", "Código del Articulo", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.ART.ARTICULO); }, kRestricted},
            {Kind::Display, "?LOC:EXIST:Prompt", "Existencia :", "", "", "?Tab:1"},
            {Kind::Display, "?LOC:EXIST", "", "@n-18.2", "", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.exist); }},
            {Kind::Tab, "?Tab:2", "Por Descripción", "", "", "?CurrentTab"},
            {Kind::Entry, "?ART:DESCRIPCION", "&Descripción:", "@s60", "Descripción del Articulo",
             "?Tab:2", [](Vars& v) { return rt::Binding::of(v.ART.DESCRIPCION); }, kRestricted},
            {Kind::Tab, "?Tab:3", "Por Presentacion", "", "", "?CurrentTab"},
            {Kind::Entry, "?ART:PRESENTACION", "Presentacion :", "@s40", "Descripción del Articulo",
             "?Tab:3", [](Vars& v) { return rt::Binding::of(v.ART.PRESENTACION); }, kRestricted},
            {Kind::Tab, "?Tab:4", "Por Descripcion Alterna", "", "", "?CurrentTab"},
            {Kind::Entry, "?ART:DESCALTERNA", "Descripcion Alterna :", "@s80",
             "Identificacion Alterna", "?Tab:4",
             [](Vars& v) { return rt::Binding::of(v.ART.DESCALTERNA); }, kRestricted},
            {Kind::Tab, "?Tab:5", "Por Id. Alterna", "", "", "?CurrentTab"},
            {Kind::Entry, "?ART:IDALTERNA", "Id. Alterna :", "@s20", "Identificacion Alterna",
             "?Tab:5", [](Vars& v) { return rt::Binding::of(v.ART.IDALTERNA); }, kRestricted},
            {Kind::List, kList},
            {Kind::Button, "?Select:2", "&Seleccionar", "", "", "", {}, kRestricted},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
        },
    .lists = {{
        .use = kList,
        .table = [](Vars& v) -> db::Table& { return v.ART; },
        .columns = {{"Articulo", "@s16", 16, "ART:ARTICULO"},
                    {"Descripción", "@s60", 60, "ART:DESCRIPCION"},
                    {"Presentacion", "@s40", 40, "ART:PRESENTACION"},
                    {"Tipo", "@s1", 4, "ART:TIPO"},
                    {"Descripcion", "@s10", 11, "LOC:TIPO"},
                    {"Descripcion", "@s80", 80, "ART:DESCALTERNA"},
                    {"Identificacion", "@s20", 20, "ART:IDALTERNA"},
                    {"Marca", "@s15", 15, "ART:MARCA"},
                    {"Fecha de Ultima Transaccion", "@d6.", 27, "ART:F_ULTTRANS"},
                    {"", "@n10", 0, "ART:CNSART", rt::Justify::Right},
                    {"", "@s20", 0, "ART:COMPANIA"},
                    {"", "@s2", 0, "ART:BODEGA"}},
        .groups = {{"Tipo", 4, 5}, {"ALTERNAS", 6, 7}},
        .buttons = {"", "", "", "?Select:2"},
        // Each tab shows its order; each tab's field positions the list by what is typed.
        .orders = {{"ARTLLAVE", classlib::LocatorKind::Entry, "ART:ARTICULO", "?Tab:1",
                    "?ART:ARTICULO"},
                   {"ARTLLAVE5", classlib::LocatorKind::Entry, "ART:DESCRIPCION", "?Tab:2",
                    "?ART:DESCRIPCION"},
                   {"ARTLLAVE8", classlib::LocatorKind::Entry, "ART:PRESENTACION", "?Tab:3",
                    "?ART:PRESENTACION"},
                   {"ARTLLAVE4", classlib::LocatorKind::Entry, "ART:DESCALTERNA", "?Tab:4",
                    "?ART:DESCALTERNA"},
                   {"ARTLLAVE3", classlib::LocatorKind::Entry, "ART:IDALTERNA", "?Tab:5",
                    "?ART:IDALTERNA"}},
        // The user's company and warehouse, in every order.
        .range = 2,
        .prime =
            [](Vars& v) {
              // The two fields set here are the ones that .range = 2 counts, so the range and this
              // function must change together. Both values come from the globals, not from
              // anything typed in the window.
              v.ART.COMPANIA = GLO::CIAUSR;
              v.ART.BODEGA = GLO::BODEGA;
            },
        .headerSort = true,
    }},
    .restrictable = {"?Select:2", "?ART:ARTICULO", "?ART:DESCRIPCION", "?ART:PRESENTACION",
                     "?ART:DESCALTERNA", "?ART:IDALTERNA", "?Close", "?Help"},
};
// It must stay below kSlcART: objects of one source file are initialized in the order they are
// written, and this one is built from the declaration.
const core::Registration kRegistered(kSlcART);

// ----- The procedure. -----

// The article type in words; the code is compared as it stands ("u" is no type).
const char* typeWord(std::string_view code) {
  // Only the exact one-letter codes match. A blank type, a lowercase letter or an unknown code
  // falls through to "Indefinido", so the column never stays empty.
  if (code == "U") return "Unico";
  if (code == "C") return "Compuesto";
  return "Indefinido";
}

// The stock figure sits in a base class of its own so that it exists before Declared is
// constructed. Base classes are built before members, and Declared is handed a reference to this
// value.
struct QueryState {
  double exist_ = 0;
};

// QueryState must stay first in the base list, because bases are constructed in that order and the
// Declared base takes a reference to exist_. It is private since only the window itself uses the
// figure.
class SlcARTWindow : private QueryState, public core::Declared<classlib::WindowManager, Vars> {
 public:
  // The braces fill Vars in field order: the ART buffer, then exist_. The "?LOC:EXIST" display
  // therefore reads the very variable that showStock writes.
  SlcARTWindow() : Declared(kSlcART, {gxdata::ART(), exist_}), ART_(gxdata::ART()) {}

  // Names, row value, filler and highlight handler are all attached before Declared::setup() runs
  // at the end. Keep new view settings above that call.
  classlib::Level setup() override {
    // The period is taken once, when the window is set up, so every stock figure shown while it is
    // open refers to the same year and month.
    period_ = queries::catalog::currentPeriod();
    // The table keeps the address of tipo_, so whatever the row filler last wrote there is what
    // LOC:TIPO yields. Both are members of this window and so live equally long.
    names_.bind("loc:tipo", &tipo_);
    classlib::BrowseView& v = view(kList);
    v.setNames(&names_);
    v.addRowValue("LOC:TIPO");
    // The filler depends on ART_ holding the row being filled. It overwrites tipo_ for each row,
    // so the word belongs to one row at a time and is not the highlighted article's.
    v.setFillRow([this] { tipo_ = typeWord(ART_.TIPO.clipped()); });
    // Each new highlight (and each page read) shows the stock of the highlighted article.
    list(kList).onNewSelection([this] { showStock(); });
    return Declared::setup();
  }

  // Accepting the list also refreshes the stock, before the base class handles the event. Other
  // controls go straight to the base.
  classlib::Level takeAccepted(rt::ControlId control) override {
    if (control == list(kList).control()) showStock();
    return Declared::takeAccepted(control);
  }

 private:
  // The lookup takes warehouse and article from the ART buffer, so it is right only while that
  // buffer holds the highlighted row.
  void showStock() {
    gxdata::PCTO_Group& PCTO = GLO::PCTO;
    // PCTO is a global group handed to the stock call, so it is emptied first to keep the previous
    // article's values out of this one.
    PCTO.clear();
    exist_ = brixal::VEREXIST(ART_.BODEGA.view(), ART_.ARTICULO.view(), period_.year, period_.month,
                              PCTO, 0, 0, 0, 0);
    // The display is bound to exist_ by reference, but a changed variable does not repaint the
    // window by itself, hence the redraw after each lookup.
    window_.display();
  }

  gxdata::ART_Table& ART_;
  queries::catalog::Period period_{};
  // Ten characters are just enough for "Indefinido", the longest word typeWord returns, and the
  // column's picture is @s10 as well. A longer word needs both widened.
  rt::Text<10> tipo_;  // LOC:TIPO of the row being filled
  rt::expr::BindingTable names_;
};

}  // namespace

void SlcART() {
  SlcARTWindow w;
  w.runProcedure();
}

}  // namespace pavrq
