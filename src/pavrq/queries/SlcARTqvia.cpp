// SlcARTqvia: "Articulos Cantidades - Via". The articles of the user's warehouse with their
// stock on hand, the requisition items that ask for the highlighted article (of any company or
// warehouse) and the assignments of the highlighted item, with the quotation and purchase
// order that followed.
//
// "Cantidad en Via" shows LOC:Q_VIA, which nothing computes: it stays at zero.
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/queries/catalog_reads.h"
#include "pavrq/queries/queries.h"
#include "pavrq/queries/requisition_state.h"
#include "runtime/expr/binding_table.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

struct Vars {
  // ART feeds the range of the items list, and RQUI feeds that of the assignments. PRO is no
  // list's main table here; it is included because the "?PRO:RAZONSOCIAL" display binds to it.
  gxdata::ART_Table& ART;
  gxdata::RQUI_Table& RQUI;
  gxdata::RQUZ_Table& RQUZ;
  gxdata::PRO_Table& PRO;
};
using Kind = core::SpecKind;
using core::kRestricted;
constexpr auto kRight = rt::Justify::Right;

constexpr const char* kArticles = "?Browse:1";
constexpr const char* kItems = "?List";
constexpr const char* kAssignments = "?List:2";

// Articles drive items, and items drive assignments, through .follows. The items range fixes one
// field, the article code, which is why no company or warehouse limits it; the assignments range
// fixes two. The assignment groups count columns from 1: "Cotizacion" covers 2 and 3, "Orden de
// Compra" covers 4 and 5. Two columns share the title "Nro", so only the group headings tell the
// quotation number from the order number.
const core::Declaration<Vars> kSlcARTqvia{
    .identity = {.exportName = "PAVRQ:SLCARTQVIA",
                 .procedureName = "Pavrq:SlcARTqvia",
                 .title = "Articulos Cantidades - Via",
                 .run = SlcARTqvia},
    .controls = core::concat<core::ControlDecl<Vars>>({
        queries::catalog::articleSearchControls<Vars>("Articulo :"),
        {
            {Kind::List, kArticles},
            {Kind::Button, "?Select:2", "&Seleccionar", "", "", "", {}, kRestricted},
            {Kind::Sheet, "?Sheet2"},
            {Kind::Tab, "?Tab:3", "Requisiciones", "", "", "?Sheet2"},
            {Kind::List, kItems, "", "", "", "?Tab:3"},
            {Kind::Tab, "?Tab:4", "Asignaciones", "", "", "?Sheet2"},
            {Kind::Display, "?PRO:RAZONSOCIAL", "", "@s60", "", "?Tab:4",
             [](Vars& v) { return rt::Binding::of(v.PRO.RAZONSOCIAL); }},
            {Kind::List, kAssignments, "", "", "", "?Tab:4"},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
        },
    }),
    .lists =
        {
            {
                .use = kArticles,
                .table = [](Vars& v) -> db::Table& { return v.ART; },
                .columns = {{"Articulo", "@s16", 16, "ART:ARTICULO"},
                            {"Descripción", "@s60", 60, "ART:DESCRIPCION"},
                            {"Marca", "@s15", 15, "ART:MARCA"},
                            {"Cantidad en Via", "@n-10.2", 15, "LOC:Q_VIA", kRight},
                            {"Existencia", "@n-18.2", 18, "LOC:EXIST", kRight},
                            {"Bodega", "@s2", 6, "ART:BODEGA"},
                            {"", "@n10", 0, "ART:CNSART", kRight},
                            {"", "@s20", 0, "ART:COMPANIA"}},
                .buttons = {"", "", "", "?Select:2"},
                .orders = queries::catalog::articleOrders(),
                .range = 2,
                .prime = queries::catalog::primeUsersArticles<Vars>,
                .headerSort = true,
            },
            {
                .use = kItems,
                .table = [](Vars& v) -> db::Table& { return v.RQUI; },
                .columns = {{"Nro", "@s16", 16, "RQU:NRO_RQU"},
                            {"Item", "@s4", 4, "RQUI:ITEM_RQU"},
                            {"Q Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kRight},
                            {"", "@s40", 0, "RQUI:CNSRQU"},
                            {"", "@s16", 0, "RQUI:ARTICULO"},
                            {"", "@s40", 0, "RQU:CNSRQU"}},
                // Every item of the article code, whatever its requisition's company or
                // warehouse.
                .orders = {{"RQUILLAVE1", classlib::LocatorKind::Step, "RQUI:CNSRQU"}},
                .range = 1,
                .prime = [](Vars& v) { v.RQUI.ARTICULO = v.ART.ARTICULO; },
                .follows = kArticles,
                .headerSort = true,
            },
            {
                .use = kAssignments,
                .table = [](Vars& v) -> db::Table& { return v.RQUZ; },
                .columns = {{"Proveedor", "@s20", 20, "RQUZ:IDTERCERO"},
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
                .groups = {{"Cotizacion", 2, 3}, {"Orden de Compra", 4, 5}},
                .orders = {{"RQUZLLAVE", classlib::LocatorKind::Step, "RQUZ:ARTICULO"}},
                .range = 2,
                .prime =
                    [](Vars& v) {
                      // Requisition and item number are both needed, matching .range = 2. Item
                      // numbers alone would not do, as different requisitions can use the same
                      // one.
                      v.RQUZ.CNSRQU = v.RQUI.CNSRQU;
                      // Both values are read from the RQUI buffer, so the highlighted item's
                      // record must be in it when this runs.
                      v.RQUZ.ITEM_RQU = v.RQUI.ITEM_RQU;
                    },
                .follows = kItems,
                .headerSort = true,
            },
        },
    .restrictable = {"?Select:2", "?Close", "?Help", "?ART:ARTICULO", "?ART:DESCRIPCION"},
};
// It refers to the declaration above and must stay after it, so that the declaration is
// initialized first.
const core::Registration kRegistered(kSlcARTqvia);

// ----- The procedure. -----

class SlcARTqviaWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  // The first braces follow the field order of Vars. RQU and CTZ are left out of Vars because only
  // the row fillers use them.
  SlcARTqviaWindow()
      : Declared(kSlcARTqvia, {gxdata::ART(), gxdata::RQUI(), gxdata::RQUZ(), gxdata::PRO()}),
        ART_(gxdata::ART()),
        RQUI_(gxdata::RQUI()),
        RQU_(gxdata::RQU()),
        RQUZ_(gxdata::RQUZ()),
        PRO_(gxdata::PRO()),
        CTZ_(gxdata::CTZ()),
        tests_([this](std::string_view statement, const db::Status& st) {
          // A failed statement inside the follow-up tests is passed to this window's own SQL error
          // handling, and its answer is returned to the tests. The lambda captures this, which is
          // sound because tests_ is a member and cannot outlive the window.
          return sqlFailed(statement, st, core::SqlRule::ClipboardCopy);
        }) {}

  // Each of the three views is given its related tables or computed values, and its filler, before
  // Declared::setup() is called.
  classlib::Level setup() override {
    // Both names are bound by address. exist_ changes with every article row, while onTheWay_
    // keeps its initial 0, so that column reads zero on each row.
    names_.bind("loc:q_via", &onTheWay_);
    names_.bind("loc:exist", &exist_);
    classlib::BrowseView& articles = view(kArticles);
    articles.setNames(&names_);
    articles.addRowValue("LOC:Q_VIA");
    articles.addRowValue("LOC:EXIST");
    articles.setFillRow([this] {
      // The lookup uses the warehouse and code of the row in the ART buffer, not the user's global
      // warehouse directly. The figure is stored as returned, and the column's picture limits it
      // to two decimals.
      exist_ = queries::catalog::stockOnHand(ART_.BODEGA.view(), ART_.ARTICULO.view());
    });

    classlib::BrowseView& items = view(kItems);
    items.addRelated(RQU_);
    // An item carries only its requisition's key, so the visible number RQU:NRO_RQU needs this
    // extra read per row. If the requisition is not found, the cleared record leaves the number
    // blank rather than repeating the one from the row before.
    items.setFillRow([this] {
      RQU_.clear();
      RQU_.CNSRQU = RQUI_.CNSRQU;
      queries::catalog::readOrClear(RQU_, RQU_.RQULLAVE0);
    });

    classlib::BrowseView& assignments = view(kAssignments);
    // The casts give the four different table classes one common pointer type, without which the
    // braced list could not be deduced. All four must be registered, as the columns show fields of
    // each.
    for (db::Table* t :
         {static_cast<db::Table*>(&PRO_), static_cast<db::Table*>(&CTZ_),
          static_cast<db::Table*>(&gxdata::OCPI()), static_cast<db::Table*>(&gxdata::OCP())})
      assignments.addRelated(*t);
    assignments.setFillRow([this] { fillAssignment(); });
    // The supplier's name above the list is the highlighted assignment's.
    classlib::BrowseList& assignmentList = list(kAssignments);
    // The handler runs on each new highlight and redraws the window, so the supplier's name above
    // the list changes along with the row.
    assignmentList.onNewSelection([this, &assignmentList] {
      // With no assignment highlighted, as when the item has none, the PRO buffer could still hold
      // the supplier of an earlier item. Clearing it blanks the name.
      if (assignmentList.selected() == 0) PRO_.clear();
      window_.display();
    });
    return Declared::setup();
  }

 private:
  // One assignment row draws on several tables: the supplier and the quotation are read here by
  // the keys in RQUZ, and the follow-up call comes last. Each record is cleared before its key is
  // set, so nothing from the previous row remains.
  void fillAssignment() {
    using queries::catalog::readOrClear;
    PRO_.clear();
    PRO_.IDTERCERO = RQUZ_.IDTERCERO;
    readOrClear(PRO_, PRO_.PROLLAVE);
    CTZ_.clear();
    CTZ_.CNSCTZ = RQUZ_.CNSCTZ;
    readOrClear(CTZ_, CTZ_.CTZLLAVE0);
    // The call is given only the form, not the row. Nothing else in this method touches OCPI or
    // OCP, so the two purchase order columns depend on it.
    tests_.followUp(queries::FollowUpForm::ToOrder);
  }

  gxdata::ART_Table& ART_;
  gxdata::RQUI_Table& RQUI_;
  gxdata::RQU_Table& RQU_;
  gxdata::RQUZ_Table& RQUZ_;
  gxdata::PRO_Table& PRO_;
  gxdata::CTZ_Table& CTZ_;
  // It is declared after the table references and is built from a lambda that uses this window, so
  // it belongs to one window and should not be shared.
  queries::StateTests tests_;
  double onTheWay_ = 0;  // LOC:Q_VIA
  double exist_ = 0;     // LOC:EXIST of the article row being filled
  rt::expr::BindingTable names_;
};

}  // namespace

// All of the window's state is local to this call; a second run starts with zero figures and fresh
// bindings.
void SlcARTqvia() {
  SlcARTqviaWindow w;
  w.runProcedure();
}

}  // namespace pavrq
