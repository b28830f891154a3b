// RevAssgRQU: the review of assignments ("Revisa Asignaciones de Requisiciones"). Three lists:
// the requisitions of the user's warehouse with an item not beyond assignment, the items of the
// highlighted requisition in state "2" or lower, and the assignments of the highlighted item
// that belong to no quotation yet. "Borrar Asignacion" deletes the highlighted assignment after
// winConfirma, and puts its item and its requisition back to state "1" (an annulled requisition
// stays annulled).
//
// The deletion and the two state changes are one transaction: either all three are written or,
// when any of them is refused, none is, and the user is told what failed.
#include <string>

#include "classlib/browse_list.h"
#include "classlib/error_object.h"
#include "db/transaction.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/assignment/item_assignment.h"
#include "pavrq/core/declared_frame.h"
#include "runtime/text.h"
#include "runtime/window/display.h"

namespace pavrq {

namespace {

struct Vars {
  gxdata::RQU_Table& RQU;
  gxdata::RQUI_Table& RQUI;
  gxdata::RQUZ_Table& RQUZ;
};
using Kind = core::SpecKind;
using classlib::LocatorKind;

constexpr const char* kRequisitionList = "?Browse:1";
constexpr const char* kItemList = "?List";
constexpr const char* kAssignmentList = "?List:2";
constexpr const char* kDelete = "?Button3";
constexpr auto kRight = rt::Justify::Right;

const core::Declaration<Vars> kRevAssgRQU{
    .identity = {.exportName = "PAVRQ:REVASSGRQU",
                 .procedureName = "Pavrq:RevAssgRQU",
                 .title = "Revisa Asignaciones de Requisiciones",
                 .run = RevAssgRQU},
    .controls =
        {
            {Kind::List, kRequisitionList},
            {Kind::Button, "?Select:2", "&Seleccionar", "", "", "", {}, core::kRestricted},
            {Kind::Display, "?Prompt1", "Items de Requisición"},
            {Kind::List, kItemList},
            {Kind::Display, "?Prompt2", "Asignaciones de Requisición"},
            {Kind::List, kAssignmentList},
            {Kind::Button, kDelete, "Borrar Asignacion", "", "", "", {}, core::kRestricted},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, core::kRestricted},
        },
    .lists =
        {
            // The requisitions of the user's company and warehouse, by state and number.
            {.use = kRequisitionList,
             .table = [](Vars& v) -> db::Table& { return v.RQU; },
             .columns = {{"Requisición", "@s16", 16, "RQU:NRO_RQU"},
                         {"Tipo", "@s1", 4, "RQU:TIPO_REQ"},
                         {"Cargo Directo ?", "@s1", 15, "RQU:CARGOD"},
                         {"Solicitud", "@d6.", 10, "RQU:F_SOLICITUD"},
                         {"Requerida", "@d6.", 10, "RQU:F_REQUERIDA"},
                         {"Compras", "@d6.", 10, "RQU:F_COMPRAS"},
                         {"Nro Cotiz", "@n1", 9, "RQU:NRO_COTIZ"},
                         {"Estado", "@s1", 6, "RQU:ESTADO"},
                         {"", "@s40", 0, "RQU:CNSRQU"}},
             .groups = {{"Fecha", 4, 6}},
             .buttons = {"", "", "", "?Select:2"},
             .orders = {{"RQULLAVE1", LocatorKind::Step, "RQU:ESTADO"}},
             .range = 2,
             .prime =
                 [](Vars& v) {
                   v.RQU.COMPANIA = GLO::CIAUSR;
                   v.RQU.BODEGA = GLO::BODEGA;
                 },
             .headerSort = true},
            // Its items not beyond assignment.
            {.use = kItemList,
             .table = [](Vars& v) -> db::Table& { return v.RQUI; },
             .columns = {{"Item", "@s4", 4, "RQUI:ITEM_RQU"},
                         {"Articulo", "@s16", 16, "RQUI:ARTICULO"},
                         {"Descripción", "@s80", 80, "RQUI:DESCRIPCION"},
                         {"Upg", "@s2", 3, "RQUI:UPG"},
                         {"Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kRight},
                         {"Ordenada", "@n12.2", 12, "RQUI:Q_ORDENADA", kRight},
                         {"Tramite", "@s1", 7, "RQUI:TRAMITE"}},
             .groups = {{"Cantidades", 5, 6}},
             .orders = {{"RQUILLAVE", LocatorKind::Step, "RQUI:ITEM_RQU"}},
             .range = 1,
             .prime = [](Vars& v) { v.RQUI.CNSRQU = v.RQU.CNSRQU; },
             .follows = kRequisitionList,
             .filter = "RQUI:TRAMITE <= '2'",
             .headerSort = true},
            // The highlighted item's assignments that belong to no quotation; the hidden
            // columns carry what the deletion needs.
            {.use = kAssignmentList,
             .table = [](Vars& v) -> db::Table& { return v.RQUZ; },
             .columns = {{"Proveedor", "@s20", 20, "RQUZ:IDTERCERO"},
                         {"Razón Social", "@s60", 60, "PRO:RAZONSOCIAL"},
                         {"Upg", "@s2", 3, "RQUZ:UPG"},
                         {"Via", "@s3", 3, "RQUZ:VIA"},
                         {"Tipo Req", "@s1", 8, "RQUZ:TIPO_REQ"},
                         {"", "@s40", 0, "RQUZ:CNSRQU"},
                         {"", "@s4", 0, "RQUZ:ITEM_RQU"},
                         {"", "@s16", 0, "RQUZ:ARTICULO"},
                         {"", "@s40", 0, "RQUZ:CNSCTZ"}},
             .orders = {{"RQUZLLAVE", LocatorKind::Step, "RQUZ:ARTICULO"}},
             .range = 2,
             .prime =
                 [](Vars& v) {
                   v.RQUZ.CNSRQU = v.RQUI.CNSRQU;
                   v.RQUZ.ITEM_RQU = v.RQUI.ITEM_RQU;
                 },
             .follows = kItemList,
             .filter = "RQUZ:CNSCTZ = ''",
             .headerSort = true},
        },
};
const core::Registration kRegistered(kRevAssgRQU);

// A requisition is listed while one of its items is in state "2" or lower (VALIDATRARQUI with
// "2", ">" answers 1), read in the page's statement.
constexpr const char* kOpen =
    "EXISTS (SELECT 1 FROM RQUI WHERE RQUI.CNSRQU = RQU.CNSRQU AND "
    "COALESCE(RQUI.TRAMITE, '') <= '2')";

constexpr const char* kNotConfirmed = "Proceso no Confirmado ";
constexpr const char* kNotConfirmedCaption = "Cancelado en Aceptacion";
constexpr const char* kUnassigned = "1";

// ----- The procedure. -----

using classlib::Level;

class RevAssgRQUWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  RevAssgRQUWindow()
      : Declared(kRevAssgRQU, {gxdata::RQU(), gxdata::RQUI(), gxdata::RQUZ()}),
        RQU_(gxdata::RQU()),
        RQUI_(gxdata::RQUI()),
        RQUZ_(gxdata::RQUZ()),
        PRO_(gxdata::PRO()),
        delete_(checkedId(window_, kDelete)) {}

  Level setup() override {
    view(kRequisitionList).setSqlCondition([] { return std::string(kOpen); });
    classlib::BrowseView& assignments = view(kAssignmentList);
    assignments.addRelated(PRO_);
    assignments.setFillRow([this] {
      PRO_.clear();
      PRO_.IDTERCERO = RQUZ_.IDTERCERO;
      if (!PRO_.get(PRO_.PROLLAVE).ok()) PRO_.clear();  // shown blank
    });
    return Declared::setup();
  }

  // "Borrar Asignacion" needs an assignment with a supplier.
  void ask() override {
    Declared::ask();
    window_.at(delete_).enabled =
        list(kAssignmentList).selectedRow() != nullptr && !RQUZ_.IDTERCERO.blank();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == delete_) {
      deleteHighlighted();
      return Level::Notify;
    }
    return Declared::takeAccepted(control);
  }

 private:
  struct Assignment {
    std::string requisition, item, article, supplier;
  };

  void deleteHighlighted() {
    update();
    if (list(kAssignmentList).selectedRow() == nullptr) return;
    const Assignment a{std::string(RQUZ_.CNSRQU.clipped()), std::string(RQUZ_.ITEM_RQU.clipped()),
                       std::string(RQUZ_.ARTICULO.clipped()),
                       std::string(RQUZ_.IDTERCERO.clipped())};
    if (core::callWithRequest(winConfirma, gxdata::kNoRequest) != gxdata::kCompleted) {
      rt::message(kNotConfirmed, kNotConfirmedCaption, rt::Icon::Exclamation);
      return;
    }
    removeAssignment(a);
    RQUZ_.clear();
    list(kRequisitionList).reload();
    window_.display();
  }

  // Deletes the assignment and sets its requisition and item back to unassigned, all or
  // nothing. A row gone meanwhile, or taken into a quotation meanwhile, is left alone.
  void removeAssignment(const Assignment& a) {
    db::Transaction tx({&RQUZ_, &RQU_, &RQUI_});
    if (!tx.status().ok()) {
      errorObject().throwMessage(tx.status(), "No se pudo borrar el registro de RQUZ");
      return;
    }
    RQUZ_.clear();
    RQUZ_.CNSRQU = a.requisition;
    RQUZ_.ITEM_RQU = a.item;
    RQUZ_.ARTICULO = a.article;
    RQUZ_.IDTERCERO = a.supplier;
    if (!RQUZ_.get(RQUZ_.RQUZLLAVE).ok() || !RQUZ_.CNSCTZ.blank()) return;
    if (!RQUZ_.remove().ok()) return fail(RQUZ_, "No se pudo borrar el registro de RQUZ");

    RQU_.clear();
    RQU_.CNSRQU = a.requisition;
    if (RQU_.get(RQU_.RQULLAVE0).ok()) {
      if (RQU_.ESTADO != assignment::kAnnulled) {
        RQU_.ESTADO = kUnassigned;
        if (!RQU_.update().ok()) return fail(RQU_, "No se pudo cambiar el registro de RQU");
      }
      RQUI_.clear();
      RQUI_.CNSRQU = a.requisition;
      RQUI_.ITEM_RQU = a.item;
      if (RQUI_.get(RQUI_.RQUILLAVE).ok()) {
        RQUI_.TRAMITE = kUnassigned;
        if (!RQUI_.update().ok()) return fail(RQUI_, "No se pudo cambiar el registro de RQUI");
      }
    }
    if (const db::Status st = tx.commit(); !st.ok())
      errorObject().throwMessage(st, "No se pudo borrar el registro de RQUZ");
  }

  // A refused write: the transaction, left without a commit, undoes the others.
  void fail(const db::Table& table, const std::string& context) {
    errorObject().throwMessage(table.lastStatus(), context);
  }

  gxdata::RQU_Table& RQU_;
  gxdata::RQUI_Table& RQUI_;
  gxdata::RQUZ_Table& RQUZ_;
  gxdata::PRO_Table& PRO_;
  rt::ControlId delete_;
};

}  // namespace

void RevAssgRQU() {
  RevAssgRQUWindow review;
  review.runProcedure();
}

}  // namespace pavrq
