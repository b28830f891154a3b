// ParAsgRQU: the supplier assignment ("Asignar Requisiciones Global"). It offers the suppliers
// of a supply group (GSAP), at most as many as quotations are wanted, lets the user mark them
// and writes one assignment row (RQUZ) per item and chosen supplier: for every item of the
// requisition in the group (global form) or for the one item in the RQUI buffer (by item).
//
// One run assigns an item to at most 20 suppliers, so the number of quotations goes up to 20:
// a larger one (typed, or stored on the requisition) is taken as 20, and a typed one says so.
// Each item is written as a whole (item_assignment.h): a refusal of the database is reported
// and leaves that item as it was, and the run goes on with the next item.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "brix/brix.h"
#include "classlib/error_object.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/assignment/item_assignment.h"
#include "pavrq/assignment/supplier_assignment.h"
#include "pavrq/core/declared_frame.h"
#include "runtime/picture.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "siblings/pavent.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

struct Vars {
  gxdata::RQU_Table& RQU;
  gxdata::RQUI_Table& RQUI;
};
using Kind = core::SpecKind;
using core::kRestricted;

constexpr const char* kGlobalTitle = " Asignacion Global de Requisiciones";
constexpr const char* kByItemTitle = " Asignacion por Items de Requisiciones";
constexpr const char* kGlobal = "GLOBAL";  // GLO:TIPASIG, compared upper-cased

constexpr const char* kList = "?List";
constexpr const char* kProgress = "?GLO:TREG";

// Child calls through the frame, by number.
constexpr int kGroupLookup = 1;  // TOBLIN BRWGSA
constexpr int kRouteLookup = 2;  // PAVENT BRWVIA

// What the window shows of the requisition and the item is not typed into; the item's own
// route and group are shown only in the by-item form.
const core::Declaration<Vars> kParAsgRQU{
    .identity = {.exportName = "PAVRQ:PARASGRQU",
                 .procedureName = "pavrq:ParAsgRQU",
                 .title = "Asignar Requisiciones Global",
                 .run = ParAsgRQU},
    .controls =
        {
            {Kind::Entry, "?RQU:NRO_RQU", "Requisición :", "@s16", "", "",
             [](Vars& v) { return rt::Binding::of(v.RQU.NRO_RQU); }},
            {Kind::Entry, "?RQU:TIPO_REQ", "Tipo : ", "@s1", "", "",
             [](Vars& v) { return rt::Binding::of(v.RQU.TIPO_REQ); }},
            {Kind::Entry, "?RQUI:ITEM_RQU", "Item :", "@s4", "", "",
             [](Vars& v) { return rt::Binding::of(v.RQUI.ITEM_RQU); }},
            {Kind::Entry, "?RQUI:ARTICULO", "", "@s16", "", "",
             [](Vars& v) { return rt::Binding::of(v.RQUI.ARTICULO); }},
            {Kind::Entry, "?RQUI:DESCRIPCION", "", "@s60", "", "",
             [](Vars& v) { return rt::Binding::of(v.RQUI.DESCRIPCION); }},
            {Kind::Entry, "?RQUI:VIA", "Via:", "@s3", "", "",
             [](Vars& v) { return rt::Binding::of(v.RQUI.VIA); }, kRestricted},
            {Kind::Entry, "?RQUI:UPG", "Grupo de Suministro :", "@s2", "", "",
             [](Vars& v) { return rt::Binding::of(v.RQUI.UPG); }, kRestricted},
            {Kind::Button, "?CallLookup:2", "...", "", "", "", {}, kRestricted},
            {Kind::Entry, "?Glo:Nro_Cotiz", "Número de Cotizaciones :", "@n3",
             "Número de proveedores a cotizar", "",
             [](Vars&) { return rt::Binding::of(GLO::NRO_COTIZ); }, kRestricted},
            {Kind::Entry, "?Glo:Upg", "Grupo de Suministro :", "@s2", "", "",
             [](Vars&) { return rt::Binding::of(GLO::UPG); }, kRestricted},
            {Kind::Entry, "?Glo:Via", "Via : ", "@s3", "", "",
             [](Vars&) { return rt::Binding::of(GLO::VIA); }, kRestricted},
            {Kind::Display, "?List:Prompt", "Proveedores "},
            {Kind::List, kList},
            {Kind::Button, "?Button5", "Desmarcar", "", "", "", {}, kRestricted},
            {Kind::Button, "?Button6", "Invertir", "", "", "", {}, kRestricted},
            {Kind::Button, "?Button7", "Marcados", "", "", "", {}, kRestricted},
            {Kind::Button, "?CallLookup", "...", "", "", "", {}, kRestricted},
            {Kind::Button, "?Button2", "Todos", "", "", "", {}, kRestricted},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, kRestricted},
        },
    .children = {{kGroupLookup, toblin::BRWGSA}, {kRouteLookup, pavent::BRWVIA}},
};
const core::Registration kRegistered(kParAsgRQU);

constexpr auto kReadOnly =
    std::to_array({"?RQU:NRO_RQU", "?RQU:TIPO_REQ", "?RQUI:ITEM_RQU", "?RQUI:ARTICULO",
                   "?RQUI:DESCRIPCION", "?RQUI:VIA", "?RQUI:UPG"});
constexpr auto kItemOwn =
    std::to_array({"?RQUI:VIA:Prompt", "?RQUI:VIA", "?RQUI:UPG:Prompt", "?RQUI:UPG"});

// The supplier list: supplier, name, ranking and the mark with its icon.
constexpr const char* kBoxOn = "BoxOn.ico";    // icon 1: marked
constexpr const char* kBoxOff = "BoxOff.ico";  // icon 2: not marked
constexpr int kMarkColumn = 4;

constexpr const char* kSuppliersSelect = "SELECT * FROM GSAP  WHERE  GSAP.COMPANIA =  ";
constexpr const char* kWarehouseTerm = " GSAP.BODEGA   =  ";
constexpr const char* kGroupTerm = " GSAP.UPG =  ";
constexpr const char* kItemsSelect = "SELECT * FROM RQUI  WHERE  RQUI.CNSRQU =  ";
constexpr const char* kItemGroupTerm = " RQUI.UPG =  ";
constexpr const char* kAnd = " AND ";

constexpr const char* kNoSuppliers = "No existen proveedores para el Grupo de Suministro ";
constexpr const char* kNoSuppliersCaption = "Revise el Grupo";
constexpr const char* kNoneChosen = "No Seleciono Proveedores";
constexpr const char* kAlreadyAssigned = " Ya asignado ";
constexpr const char* kAlreadyAssignedCaption = "Revise";
constexpr const char* kTooManyQuotations =
    "Se cotiza con 20 proveedores como máximo por asignación: el número de cotizaciones queda en "
    "20";
constexpr const char* kTooManyCaption = "Revise el Número de Cotizaciones";

struct Offered {
  std::string supplier;  // QGSAP:IDTERCERO
  std::string name;      // QGSAP:NOMBRE, 45 characters
  double ranking = 0;    // QGSAP:INDICE
  bool marked = false;   // QGSAP:MARCA
};

// ----- The procedure. -----

using classlib::Level;

class ParAsgRQUWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  ParAsgRQUWindow()
      : Declared(kParAsgRQU, {gxdata::RQU(), gxdata::RQUI()}),
        RQU_(gxdata::RQU()),
        RQUI_(gxdata::RQUI()) {
    build();
  }

  Level setup() override {
    GLO::NRO_COTIZ = static_cast<uint8_t>(RQU_.NRO_COTIZ & 0xFF);
    capQuotations();
    for (const char* use : kItemOwn) window_.hide(use);
    if (global()) {
      window_.setTitle(kGlobalTitle);
    } else {
      window_.setTitle(kByItemTitle);
      for (const char* use : kItemOwn) window_.unhide(use);
      GLO::UPG = RQUI_.UPG.view().substr(0, 2);
      GLO::VIA = RQUI_.VIA;
    }
    window_.display();
    fillSuppliers();
    return Declared::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == quotations_) {
      if (capQuotations()) rt::message(kTooManyQuotations, kTooManyCaption, rt::Icon::Exclamation);
      window_.display(quotations_);
      fillSuppliers();
      return Level::Benign;
    }
    if (control == group_ || control == route_) return takeCode(control == group_);
    if (control == groupButton_ || control == routeButton_) {
      pressLookup(control == groupButton_);
      return Level::Benign;
    }
    if (control == unmark_ || control == invert_) {
      for (Offered& o : offered_) o.marked = control == invert_ ? !o.marked : false;
      showSuppliers();
      return Level::Benign;
    }
    if (control == marked_ || control == all_) {
      runAssignment(control == all_);
      return Level::Benign;
    }
    return Declared::takeAccepted(control);
  }

  // A click on a supplier toggles its mark.
  Level takeFieldEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::MousePress && e.control == list_ && e.row >= 1 &&
        e.row <= static_cast<int>(offered_.size()) && window_.usable(list_)) {
      offered_[e.row - 1].marked = !offered_[e.row - 1].marked;
      showSuppliers(e.row);
      return Level::Notify;
    }
    return Declared::takeFieldEvent(e);
  }

 private:
  // What the declaration cannot say: read-only fields, the supplier list's columns and icons,
  // the progress bar.
  void build() {
    for (const char* use : kReadOnly) window_.setReadOnly(use, true);
    quotations_ = checkedId(window_, "?Glo:Nro_Cotiz");
    group_ = checkedId(window_, "?Glo:Upg");
    route_ = checkedId(window_, "?Glo:Via");
    routeButton_ = checkedId(window_, "?CallLookup:2");
    groupButton_ = checkedId(window_, "?CallLookup");
    unmark_ = checkedId(window_, "?Button5");
    invert_ = checkedId(window_, "?Button6");
    marked_ = checkedId(window_, "?Button7");
    all_ = checkedId(window_, "?Button2");
    list_ = checkedId(window_, kList);
    rt::ListModel& list = window_.at(list_).list;
    list.columns = {rt::column("Proveedor", "@s20", 20, "QGSAP:IDTERCERO"),
                    rt::column("Razon Social", "@s45", 45, "QGSAP:NOMBRE"),
                    rt::column("Ranking", "@n10.2", 10, "QGSAP:INDICE", rt::Justify::Right),
                    rt::column("Marca", "@n1", 5, "QGSAP:MARCA", rt::Justify::Center)};
    list.icons = {kBoxOn, kBoxOff};
    window_.add(rt::Control::progress(kProgress, rt::Binding::of(GLO::TREG)));
  }

  static bool global() { return rt::upper(GLO::TIPASIG.clipped()) == kGlobal; }

  // Keeps the number of quotations within what one run can write; true when it was above.
  static bool capQuotations() {
    if (GLO::NRO_COTIZ <= assignment::kMostSuppliers) return false;
    GLO::NRO_COTIZ = assignment::kMostSuppliers;
    return true;
  }

  // ----- The supplier list. -----

  // The suppliers of the group, as the database returns them, up to the number of quotations;
  // the list keeps them in supplier order, unmarked.
  void fillSuppliers() {
    offered_.clear();
    showSuppliers();
    if (GLO::NRO_COTIZ == 0 || GLO::UPG.blank() || GLO::VIA.blank()) return;
    if (refusedGroup_ || refusedRoute_) return;

    const gxdata::StatementText statement = kSuppliersSelect +
                                            brix::FNSQLFMT(GLO::CIAUSR.clipped()) + kAnd +
                                            kWarehouseTerm + brix::FNSQLFMT(GLO::BODEGA.clipped()) +
                                            kAnd + kGroupTerm + brix::FNSQLFMT(GLO::UPG.clipped());
    auto& GSAP = gxdata::GSAP();
    std::vector<gxdata::GSAP_Record> rows;
    if (const db::Status st = GSAP.sql(statement.view()); !st.ok()) {
      sqlFailed(statement.view(), st, core::SqlRule::ClipboardCopy);
    } else {
      while (GSAP.next().ok()) rows.push_back(GSAP.record());
    }

    // The group is the same for every row: a group missing from GSA drops them all.
    auto& GSA = gxdata::GSA();
    GSA.COMPANIA = GLO::CIAUSR;
    GSA.BODEGA = GLO::BODEGA;
    GSA.UPG = GLO::UPG;
    const bool groupExists = GSA.get(GSA.GSALLAVE).ok();
    auto& PRO = gxdata::PRO();
    for (const gxdata::GSAP_Record& row : rows) {
      if (!groupExists || offered_.size() >= GLO::NRO_COTIZ) break;
      PRO.IDTERCERO = row.IDTERCERO;
      if (!PRO.get(PRO.PROLLAVE).ok()) continue;
      Offered o{row.IDTERCERO.str(), std::string(rt::clip(PRO.RAZONSOCIAL.view().substr(0, 45))),
                row.INDICE, false};
      const auto at = std::upper_bound(
          offered_.begin(), offered_.end(), o,
          [](const Offered& a, const Offered& b) { return a.supplier < b.supplier; });
      offered_.insert(at, std::move(o));
    }

    if (offered_.empty()) {
      rt::message(kNoSuppliers + std::string(GLO::UPG.view()), kNoSuppliersCaption,
                  rt::Icon::Exclamation);
      return;
    }
    showSuppliers();
  }

  // The list as the suppliers stand; it and its four buttons are usable only with rows.
  void showSuppliers(int selected = 0) {
    rt::ListModel& model = window_.at(list_).list;
    model.rows.clear();
    int64_t id = 0;
    for (const Offered& o : offered_) {
      rt::ListRow row;
      row.id = ++id;
      row.cells = {rt::format(o.supplier, "@s20"), rt::format(o.name, "@s45"),
                   rt::format(o.ranking, "@n10.2"), o.marked ? "1" : "0"};
      row.icons.assign(model.columns.size(), 0);
      row.icons[kMarkColumn - 1] = o.marked ? 1 : 2;
      model.rows.push_back(std::move(row));
    }
    if (selected > 0) model.selected = selected;
    if (model.selected > static_cast<int>(model.rows.size()))
      model.selected = static_cast<int>(model.rows.size());
    const bool any = !offered_.empty();
    for (rt::ControlId c : {list_, all_, unmark_, invert_, marked_}) window_.at(c).enabled = any;
  }

  // ----- Group and route. -----

  // Leaving the group or the route: a code without a row opens its lookup; a cancelled lookup
  // refuses the code.
  Level takeCode(bool group) {
    const rt::ControlId field = group ? group_ : route_;
    bool accepted = true;
    if ((!codeBlank(group) || window_.at(field).required) && !codeExists(group)) {
      if (lookUp(group))
        copyChosen(group);
      else
        accepted = false;
    }
    return settleCode(group, accepted);
  }

  // The "..." button: the code chosen in the lookup, or, when it was cancelled, the code as it
  // stands, which is refused if it has no row.
  void pressLookup(bool group) {
    window_.update();
    if (group) {
      gxdata::GSA().UPG = GLO::UPG;
    } else {
      gxdata::VIA().VIA = GLO::VIA;
    }
    if (lookUp(group)) copyChosen(group);
    (void)settleCode(group, codeBlank(group) || codeExists(group));
  }

  // While the group or the route stands refused the list stays empty, whatever changes next,
  // so that nothing is assigned with a code that has no row.
  Level settleCode(bool group, bool accepted) {
    (group ? refusedGroup_ : refusedRoute_) = !accepted;
    window_.display();
    fillSuppliers();
    if (accepted) return Level::Benign;
    window_.select(group ? group_ : route_);
    return Level::Notify;
  }

  static bool codeBlank(bool group) { return group ? GLO::UPG.blank() : GLO::VIA.blank(); }

  static bool codeExists(bool group) {
    if (!group) {
      auto& VIA = gxdata::VIA();
      VIA.VIA = GLO::VIA;
      return VIA.get(VIA.VIALLAVE).ok();
    }
    auto& GSA = gxdata::GSA();
    GSA.COMPANIA = GLO::CIAUSR;
    GSA.BODEGA = GLO::BODEGA;
    GSA.UPG = GLO::UPG;
    return GSA.get(GSA.GSALLAVE).ok();
  }

  bool lookUp(bool group) {
    return run(group ? kGroupLookup : kRouteLookup, classlib::request::kSelect) ==
           classlib::response::kCompleted;
  }

  static void copyChosen(bool group) {
    if (group)
      GLO::UPG = gxdata::GSA().UPG.view().substr(0, 2);
    else
      GLO::VIA = gxdata::VIA().VIA;
  }

  // ----- The run. -----

  // "Todos" takes every listed supplier, "Marcados" the marked ones (and clears their marks).
  void runAssignment(bool all) {
    window_.update();
    assignment::Assignment a;
    a.group = GLO::UPG.clipped();
    a.route = GLO::VIA.clipped();
    GLO::TREG = 0;
    const size_t listed = offered_.size();
    for (size_t i = 0; i < listed; ++i) {
      GLO::TREG = static_cast<int32_t>((i + 1) * 100 / listed);
      showProgress();
      Offered& o = offered_[i];
      if (!all && !o.marked) continue;
      o.marked = false;
      // The list never holds more than the 20 suppliers a run can take (capQuotations).
      if (static_cast<int>(a.suppliers.size()) < assignment::kMostSuppliers)
        a.suppliers.push_back(o.supplier);
    }
    showSuppliers();
    if (a.suppliers.empty()) {
      GLO::TREG = 0;
      window_.display();
      rt::message(kNoneChosen, "", rt::Icon::Exclamation);
      return;
    }
    if (global())
      assignGlobally(a);
    else
      assignItem(a);
    GLO::TREG = 0;
    window_.display();
    close(classlib::response::kCompleted);
  }

  // Every item of the requisition in the group; the requisition is marked assigned when the run
  // wrote at least one row. The bar follows the items.
  void assignGlobally(const assignment::Assignment& a) {
    const gxdata::StatementText statement =
        rt::clip(kItemsSelect + brix::FNSQLFMT(RQU_.CNSRQU.clipped()) + kAnd + kItemGroupTerm +
                 brix::FNSQLFMT(GLO::UPG.clipped()));
    std::vector<gxdata::RQUI_Record> items;
    if (const db::Status st = RQUI_.sql(statement.view()); !st.ok()) {
      if (!sqlFailed(statement.view(), st, core::SqlRule::ClipboardCopy)) return;
    } else {
      while (RQUI_.next().ok()) items.push_back(RQUI_.record());
    }
    int rows = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      RQUI_.record() = items[i];
      rows += assignItem(a);
      // The bar moves by whole percents: it is brought up to date when it moves, at most a
      // hundred times however many items the requisition has.
      const auto percent = static_cast<int32_t>((i + 1) * 100 / items.size());
      if (percent == GLO::TREG) continue;
      GLO::TREG = percent;
      showProgress();
    }
    if (rows == 0) return;
    if (const db::Status st = assignment::markRequisitionAssigned(RQU_, GLO::NRO_COTIZ); !st.ok())
      errorObject().throwTableError(RQU_, "No se pudo actualizar el registro de");
  }

  // The item in the RQUI buffer; answers the rows written.
  int assignItem(const assignment::Assignment& a) {
    const assignment::ItemResult r = assignment::assignItem(a, RQU_, RQUI_);
    switch (r.outcome) {
      case assignment::ItemOutcome::AlreadyAssigned:
        rt::message("Item " + RQUI_.ITEM_RQU.str() + kAlreadyAssigned, kAlreadyAssignedCaption,
                    rt::Icon::Hand);
        break;
      case assignment::ItemOutcome::Failed:
        reportFailure(r);
        break;
      case assignment::ItemOutcome::Assigned:
      case assignment::ItemOutcome::NothingWritten:
        break;
    }
    return r.outcome == assignment::ItemOutcome::Assigned ? r.rows : 0;
  }

  void reportFailure(const assignment::ItemResult& r) {
    std::string context = "Item " + RQUI_.ITEM_RQU.str() + ": ";
    if (r.status.code() == db::Code::LockTimeout)
      context +=
          "otro usuario está asignando requisiciones; el item no se asignó, intente de nuevo";
    else if (!r.supplier.empty())
      context += "no se pudo agregar la asignación al proveedor " + r.supplier + " en " + r.table +
                 "; el item no se asignó";
    else
      context += "no se pudo grabar en " + r.table + "; el item no se asignó";
    errorObject().throwMessage(r.status, context);
  }

  void showProgress() {
    window_.display(window_.idOf(kProgress));
    rt::display().refresh(window_);
  }

  gxdata::RQU_Table& RQU_;
  gxdata::RQUI_Table& RQUI_;
  std::vector<Offered> offered_;                      // QGSAP, in supplier order
  bool refusedGroup_ = false, refusedRoute_ = false;  // a code without a row, not chosen
  rt::ControlId list_ = rt::kNoControl, quotations_ = rt::kNoControl;
  rt::ControlId group_ = rt::kNoControl, route_ = rt::kNoControl;
  rt::ControlId groupButton_ = rt::kNoControl, routeButton_ = rt::kNoControl;
  rt::ControlId unmark_ = rt::kNoControl, invert_ = rt::kNoControl;
  rt::ControlId marked_ = rt::kNoControl, all_ = rt::kNoControl;
};

}  // namespace

void ParAsgRQU() {
  ParAsgRQUWindow window;
  window.runProcedure();
}

}  // namespace pavrq
