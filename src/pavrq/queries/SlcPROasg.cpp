// SlcPROasg: "Asignaciones por Proveedor". Every supplier, by code or by name, and for the
// highlighted one the requisition items assigned to it in the user's company and warehouse,
// with the quotation and the purchase order that followed.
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
  // The buffer serves twice: both entry fields are bound to its columns, and the prime of the
  // assignment list takes the supplier's code from it.
  gxdata::PRO_Table& PRO;
  gxdata::RQUZ_Table& RQUZ;
};
using Kind = core::SpecKind;
using core::kRestricted;

// These names tie the parts together: the control, the list declaration, the follows link and the
// view() call in setup use the same constants, so a list renamed here stays connected.
constexpr const char* kSuppliers = "?Browse:1";
constexpr const char* kAssignments = "?List:2";

// Each supplier order names its own tab and entry field, so typing a code goes with PROLLAVE and
// typing a name with PROLLAVE1. In the assignment list the heading groups give column positions
// counted from 1: {"Cotizacion", 5, 6} covers CTZ:NRO_CTZ and RQUZ:ITEM_CTZ, and {"Orden de
// Compra", 7, 8} covers the two order columns. Inserting or moving a column before them means
// renumbering the groups. The columns of width 0 stand last, so they do not disturb that count.
const core::Declaration<Vars> kSlcPROasg{
    .identity = {.exportName = "PAVRQ:SLCPROASG",
                 .procedureName = "Pavrq:SlcPROasg",
                 .title = "Asignaciones por Proveedor",
                 .run = SlcPROasg},
    .controls =
        {
            {Kind::Sheet, "?CurrentTab"},
            {Kind::Tab, "?Tab:1", "Por Proveedor", "", "", "?CurrentTab"},
            {Kind::Entry, "?PRO:IDTERCERO", "Proveedor :", "@s20", "Código idtercero", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.PRO.IDTERCERO); }, kRestricted},
            {Kind::Tab, "?Tab:2", "Por Razon Social", "", "", "?CurrentTab"},
            {Kind::Entry, "?PRO:RAZONSOCIAL", "Razón Social :", "@s60", "", "?Tab:2",
             [](Vars& v) { return rt::Binding::of(v.PRO.RAZONSOCIAL); }, kRestricted},
            {Kind::List, kSuppliers},
            {Kind::Button, "?Select:2", "&Seleccionar", "", "", "", {}, kRestricted},
            {Kind::Sheet, "?Sheet2"},
            {Kind::Tab, "?Tab:3", "Asignaciones", "", "", "?Sheet2"},
            {Kind::List, kAssignments, "", "", "", "?Tab:3"},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
        },
    .lists =
        {
            {
                .use = kSuppliers,
                .table = [](Vars& v) -> db::Table& { return v.PRO; },
                .columns = {{"Id. Tercero", "@s20", 20, "PRO:IDTERCERO"},
                            {"Razón Social", "@s60", 60, "PRO:RAZONSOCIAL"},
                            {"Nit del Tercero", "@s20", 20, "PRO:NIT"},
                            {"", "@n10", 0, "PRO:CNSPRO", rt::Justify::Right}},
                .buttons = {"", "", "", "?Select:2"},
                .orders = {{"PROLLAVE", classlib::LocatorKind::Entry, "PRO:IDTERCERO", "?Tab:1",
                            "?PRO:IDTERCERO"},
                           {"PROLLAVE1", classlib::LocatorKind::Entry, "PRO:RAZONSOCIAL", "?Tab:2",
                            "?PRO:RAZONSOCIAL"}},
                .headerSort = true,
            },
            {
                .use = kAssignments,
                .table = [](Vars& v) -> db::Table& { return v.RQUZ; },
                .columns = {{"Nro", "@s16", 16, "RQU:NRO_RQU"},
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
                .groups = {{"Requisicion", 1, 2}, {"Cotizacion", 5, 6}, {"Orden de Compra", 7, 8}},
                .orders = {{"RQUZLLAVE1"}},
                // The highlighted supplier's assignments.
                .range = 1,
                .prime = [](Vars& v) { v.RQUZ.IDTERCERO = v.PRO.IDTERCERO; },
                .follows = kSuppliers,
                .headerSort = true,
            },
        },
    .restrictable = {"?Select:2", "?Help", "?Close", "?PRO:IDTERCERO", "?PRO:RAZONSOCIAL"},
};
// Stands after the declaration because the statics of one source file are initialised in the order
// they are written.
const core::Registration kRegistered(kSlcPROasg);

// An assignment is listed only when its requisition belongs to the user's company and
// warehouse; one whose requisition cannot be read is left out too.
constexpr const char* kUsersRequisitions = "RQU:COMPANIA = glo:ciausr AND RQU:BODEGA = glo:bodega";

// ----- The procedure. -----

class SlcPROasgWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  // The window makes no buffers of its own: the declaration's Vars and the members below refer to
  // the same objects from gxdata, so what the lists read is what fillAssignment sees.
  SlcPROasgWindow()
      : Declared(kSlcPROasg, {gxdata::PRO(), gxdata::RQUZ()}),
        RQUZ_(gxdata::RQUZ()),
        RQU_(gxdata::RQU()),
        RQUI_(gxdata::RQUI()),
        CTZ_(gxdata::CTZ()),
        tests_([this](std::string_view statement, const db::Status& st) {
          // A statement that fails inside the follow-up tests is reported through this window, and
          // the answer goes back to the tests. The lambda holds this, so tests_ must not outlive
          // the window.
          return sqlFailed(statement, st, core::SqlRule::ClipboardCopy);
        }) {}

  // Names, related tables and row filling are given to the view before its filter, which uses the
  // two bound names and RQU's columns. The base setup comes last, when the view has all of them.
  classlib::Level setup() override {
    names_.bind("glo:ciausr", &GLO::CIAUSR);
    names_.bind("glo:bodega", &GLO::BODEGA);
    classlib::BrowseView& assignments = view(kAssignments);
    assignments.setNames(&names_);
    // The casts are needed because a braced list in a range-for must have a single element type,
    // and here each table has its own class. These are the tables, besides RQUZ, whose columns the
    // list shows.
    for (db::Table* t : {static_cast<db::Table*>(&RQU_), static_cast<db::Table*>(&RQUI_),
                         static_cast<db::Table*>(&CTZ_), static_cast<db::Table*>(&gxdata::OCPI()),
                         static_cast<db::Table*>(&gxdata::OCP())})
      assignments.addRelated(*t);
    // The filter compares RQU's columns, and this step brings the row's own requisition into them.
    // Without it the test would look at whatever requisition the buffer last held.
    assignments.setFillRow([this] { fillAssignment(); });
    (void)assignments.setFilter(kUsersRequisitions);  // a constant that parses
    return Declared::setup();
  }

 private:
  // Starts from the assignment in RQUZ's buffer and loads what its row shows from other tables.
  // Each read clears the buffer, sets the key fields and then gets the row, and a read that fails
  // leaves blanks, so a row never shows data of the one before it.
  void fillAssignment() {
    using queries::catalog::readOrClear;
    RQU_.clear();
    RQU_.CNSRQU = RQUZ_.CNSRQU;
    readOrClear(RQU_, RQU_.RQULLAVE0);
    // The description belongs to an item, so the key takes both the requisition and the item
    // number; the requisition alone would not tell its items apart.
    RQUI_.clear();
    RQUI_.CNSRQU = RQUZ_.CNSRQU;
    RQUI_.ITEM_RQU = RQUZ_.ITEM_RQU;
    readOrClear(RQUI_, RQUI_.RQUILLAVE);
    // The read is made even when the assignment has no quotation. If no row answers to the blank
    // key, the number column shows blank and the assignment is still listed.
    CTZ_.clear();
    CTZ_.CNSCTZ = RQUZ_.CNSCTZ;
    readOrClear(CTZ_, CTZ_.CTZLLAVE0);
    // Comes after the reads above and is told only how far to go, up to the purchase order; the
    // order columns depend on this step, as nothing above reads OCP or OCPI.
    tests_.followUp(queries::FollowUpForm::ToOrder);
  }

  gxdata::RQUZ_Table& RQUZ_;
  gxdata::RQU_Table& RQU_;
  gxdata::RQUI_Table& RQUI_;
  gxdata::CTZ_Table& CTZ_;
  queries::StateTests tests_;
  // A member and not a local of setup, because the view is given its address and goes on working
  // after setup returns.
  rt::expr::BindingTable names_;
};

}  // namespace

// The window lives for one call, so its bindings and tests start afresh each time, while the table
// buffers stay as the run left them.
void SlcPROasg() {
  SlcPROasgWindow w;
  w.runProcedure();
}

}  // namespace pavrq
