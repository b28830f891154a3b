// RevAssgRQU: the review of assignments ("Revisa Asignaciones de Requisiciones"). Three lists:
// the requisitions of the user's warehouse with an item not beyond assignment, the items of the
// highlighted requisition in state "2" or lower, and the assignments of the highlighted item
// that belong to no quotation yet. "Borrar Asignacion" deletes the highlighted assignment after
// winConfirma, and puts its item and its requisition back to state "1".
//
// The deletion and the two state changes are one transaction: either all three are written or,
// when any of them is refused, none is, and the user is told what failed.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/browse_list.h"
#include "classlib/error_object.h"
#include "classlib/view.h"
#include "db/transaction.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/core/frame.h"
#include "pavrq/core/list_columns.h"
#include "pavrq/listsort/browse_header_sort.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace pavrq {

namespace {

// ----- The window, in window order. -----

constexpr const char* kProcedureName = "Pavrq:RevAssgRQU";
constexpr const char* kTitle = "Revisa Asignaciones de Requisiciones";

enum class Kind { List, Label, Button };

struct ControlSpec {
  Kind kind;
  const char* use;
  const char* text;
};

constexpr const char* kRequisitionList = "?Browse:1";
constexpr const char* kItemList = "?List";
constexpr const char* kAssignmentList = "?List:2";
constexpr const char* kDelete = "?Button3";

constexpr auto kWindow = std::to_array<ControlSpec>({
    {Kind::List, kRequisitionList, ""},
    {Kind::Button, "?Select:2", "&Seleccionar"},
    {Kind::Label, "?Prompt1", "Items de Requisición"},
    {Kind::List, kItemList, ""},
    {Kind::Label, "?Prompt2", "Asignaciones de Requisición"},
    {Kind::List, kAssignmentList, ""},
    {Kind::Button, kDelete, "Borrar Asignacion"},
    {Kind::Button, "?Close", "Salir"},
});

using core::ColumnSpec;

constexpr auto kRight = rt::Justify::Right;
constexpr auto kRequisitionColumns = std::to_array<ColumnSpec>({
    {"Requisición", "@s16", 16, "RQU:NRO_RQU"},
    {"Tipo", "@s1", 4, "RQU:TIPO_REQ"},
    {"Cargo Directo ?", "@s1", 15, "RQU:CARGOD"},
    {"Solicitud", "@d6.", 10, "RQU:F_SOLICITUD"},
    {"Requerida", "@d6.", 10, "RQU:F_REQUERIDA"},
    {"Compras", "@d6.", 10, "RQU:F_COMPRAS"},
    {"Nro Cotiz", "@n1", 9, "RQU:NRO_COTIZ"},
    {"Estado", "@s1", 6, "RQU:ESTADO"},
    {"", "@s40", 0, "RQU:CNSRQU"},
});
const std::vector<rt::ColumnGroup> kRequisitionGroups{{"Fecha", 4, 6}};

constexpr auto kItemColumns = std::to_array<ColumnSpec>({
    {"Item", "@s4", 4, "RQUI:ITEM_RQU"},
    {"Articulo", "@s16", 16, "RQUI:ARTICULO"},
    {"Descripción", "@s80", 80, "RQUI:DESCRIPCION"},
    {"Upg", "@s2", 3, "RQUI:UPG"},
    {"Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kRight},
    {"Ordenada", "@n12.2", 12, "RQUI:Q_ORDENADA", kRight},
    {"Tramite", "@s1", 7, "RQUI:TRAMITE"},
});
const std::vector<rt::ColumnGroup> kItemGroups{{"Cantidades", 5, 6}};

constexpr auto kAssignmentColumns = std::to_array<ColumnSpec>({
    {"Proveedor", "@s20", 20, "RQUZ:IDTERCERO"},
    {"Razón Social", "@s60", 60, "PRO:RAZONSOCIAL"},
    {"Upg", "@s2", 3, "RQUZ:UPG"},
    {"Via", "@s3", 3, "RQUZ:VIA"},
    {"Tipo Req", "@s1", 8, "RQUZ:TIPO_REQ"},
    {"", "@s40", 0, "RQUZ:CNSRQU"},
    {"", "@s4", 0, "RQUZ:ITEM_RQU"},
    {"", "@s16", 0, "RQUZ:ARTICULO"},
    {"", "@s40", 0, "RQUZ:CNSCTZ"},
});

void build(rt::Window& w) {
  for (const ControlSpec& spec : kWindow) {
    const std::string_view use = spec.use;
    switch (spec.kind) {
      case Kind::List: {
        rt::Control list = rt::Control::listBox(
            spec.use, use == kRequisitionList ? core::listColumns(kRequisitionColumns)
                      : use == kItemList      ? core::listColumns(kItemColumns)
                                              : core::listColumns(kAssignmentColumns));
        if (use == kRequisitionList) list.list.groups = kRequisitionGroups;
        if (use == kItemList) list.list.groups = kItemGroups;
        w.add(std::move(list));
        break;
      }
      case Kind::Label:
        w.add(rt::Control::prompt(spec.use, spec.text));
        break;
      case Kind::Button:
        w.add(rt::Control::button(spec.use, spec.text));
        break;
    }
  }
}

const classlib::BrowseButtons kRequisitionButtons{"", "", "", "?Select:2"};

// The controls that can be restricted.
constexpr std::array kRestrictable{"?Select:2", "?Button3", "?Close"};

// A requisition is listed while one of its items is in state "2" or lower (VALIDATRARQUI with
// "2", ">" answers 1), read in the page's statement.
constexpr const char* kOpen =
    "EXISTS (SELECT 1 FROM RQUI WHERE RQUI.CNSRQU = RQU.CNSRQU AND "
    "COALESCE(RQUI.TRAMITE, '') <= '2')";
constexpr const char* kItemFilter = "RQUI:TRAMITE <= '2'";
constexpr const char* kUnquotedFilter = "RQUZ:CNSCTZ = ''";

constexpr const char* kNotConfirmed = "Proceso no Confirmado ";
constexpr const char* kNotConfirmedCaption = "Cancelado en Aceptacion";
constexpr const char* kUnassigned = "1";

// ----- The procedure. -----

using classlib::Level;

class RevAssgRQUWindow : public core::Frame<classlib::WindowManager> {
 public:
  RevAssgRQUWindow()
      : Frame(kProcedureName, kTitle),
        RQU_(gxdata::RQU()),
        RQUI_(gxdata::RQUI()),
        RQUZ_(gxdata::RQUZ()),
        PRO_(gxdata::PRO()),
        requisitionView_(RQU_),
        itemView_(RQUI_),
        assignmentView_(RQUZ_) {
    build(window_);
    requisitions_ =
        std::make_unique<classlib::BrowseList>(*this, kRequisitionList, requisitionView_);
    items_ = std::make_unique<classlib::BrowseList>(*this, kItemList, itemView_);
    assignments_ = std::make_unique<classlib::BrowseList>(*this, kAssignmentList, assignmentView_);
    delete_ = window_.idOf(kDelete);
    requisitions_->setButtons(kRequisitionButtons, 0);
    headerSorts_.add(*requisitions_);
    headerSorts_.add(*items_);
    headerSorts_.add(*assignments_);
    addComponent(headerSorts_);
    addComponent(*requisitions_);
    addComponent(*items_);
    addComponent(*assignments_);
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level setup() override {
    RQU_.COMPANIA = GLO::CIAUSR;
    RQU_.BODEGA = GLO::BODEGA;
    requisitionView_.addOrder(&RQU_.RQULLAVE1, classlib::LocatorKind::Step, "RQU:ESTADO");
    requisitionView_.setRange(2);
    requisitionView_.setSqlCondition([] { return std::string(kOpen); });

    itemView_.addOrder(&RQUI_.RQUILLAVE, classlib::LocatorKind::Step, "RQUI:ITEM_RQU");
    RQUI_.CNSRQU = RQU_.CNSRQU;
    itemView_.setRange(1);
    (void)itemView_.setFilter(kItemFilter);  // constants that parse
    items_->follow(*requisitions_, [this] { RQUI_.CNSRQU = RQU_.CNSRQU; });

    assignmentView_.addRelated(PRO_);
    assignmentView_.setFillRow([this] {
      PRO_.clear();
      PRO_.IDTERCERO = RQUZ_.IDTERCERO;
      if (!PRO_.get(PRO_.PROLLAVE).ok()) PRO_.clear();  // shown blank
    });
    assignmentView_.addOrder(&RQUZ_.RQUZLLAVE, classlib::LocatorKind::Step, "RQUZ:ARTICULO");
    RQUZ_.CNSRQU = RQUI_.CNSRQU;
    RQUZ_.ITEM_RQU = RQUI_.ITEM_RQU;
    assignmentView_.setRange(2);
    (void)assignmentView_.setFilter(kUnquotedFilter);
    assignments_->follow(*items_, [this] {
      RQUZ_.CNSRQU = RQUI_.CNSRQU;
      RQUZ_.ITEM_RQU = RQUI_.ITEM_RQU;
    });
    return Frame::setup();
  }

  // "Borrar Asignacion" needs an assignment with a supplier.
  void ask() override {
    Frame::ask();
    window_.at(delete_).enabled =
        assignments_->selectedRow() != nullptr && !RQUZ_.IDTERCERO.blank();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == delete_) {
      deleteHighlighted();
      return Level::Notify;
    }
    return Frame::takeAccepted(control);
  }

 private:
  struct Assignment {
    std::string requisition, item, article, supplier;
  };

  void deleteHighlighted() {
    update();
    if (assignments_->selectedRow() == nullptr) return;
    const Assignment a{std::string(RQUZ_.CNSRQU.clipped()), std::string(RQUZ_.ITEM_RQU.clipped()),
                       std::string(RQUZ_.ARTICULO.clipped()),
                       std::string(RQUZ_.IDTERCERO.clipped())};
    if (core::callWithRequest(winConfirma, gxdata::kNoRequest) != gxdata::kCompleted) {
      rt::message(kNotConfirmed, kNotConfirmedCaption, rt::Icon::Exclamation);
      return;
    }
    removeAssignment(a);
    RQUZ_.clear();
    requisitions_->reload();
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
      RQU_.ESTADO = kUnassigned;
      if (!RQU_.update().ok()) return fail(RQU_, "No se pudo cambiar el registro de RQU");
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
  classlib::BrowseView requisitionView_;
  classlib::BrowseView itemView_;
  classlib::BrowseView assignmentView_;
  std::unique_ptr<classlib::BrowseList> requisitions_;
  std::unique_ptr<classlib::BrowseList> items_;
  std::unique_ptr<classlib::BrowseList> assignments_;
  HeaderSortComponent headerSorts_{*this};
  rt::ControlId delete_ = rt::kNoControl;
};

}  // namespace

void RevAssgRQU() {
  RevAssgRQUWindow review;
  review.runProcedure();
}

}  // namespace pavrq
