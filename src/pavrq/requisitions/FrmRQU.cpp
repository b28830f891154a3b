// FrmRQU: the requisition header form ("Registro de Requisición"). It enters, changes, shows and
// deletes one RQU row for the requisition browse, and gives a new requisition its number from
// the consecutive service when the insert completes.
//
// A save holds the requisitions (and, for an insert, the consecutive counters) against other
// writers from its checks to its commit. An insert takes its number and, when another
// requisition made within the same hundredth already holds the internal key primed, the next
// free key, in that one transaction: an insert the database then refuses (a lock timeout) gives
// the number back, the number field goes blank again so nothing looks saved, and the form stays
// open with everything else the user typed. Neither a retry nor giving up leaves a gap.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brix/brix.h"
#include "classlib/form_fields.h"
#include "classlib/form_manager.h"
#include "db/transaction.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "keoserv/admin.h"
#include "keoserv/keoserv.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/core/frame.h"
#include "pavrq/requisitions/internal_key.h"
#include "pavrq/requisitions/requisition_items.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

constexpr const char* kFixedAsset = "Activo Fijo";
constexpr const char* kStock = "Stock";

// The variables the controls show: the header buffer, and the kind as the drop list shows it
// (only its first letter goes into RQU:TIPO_REQ).
struct FormVars {
  gxdata::RQU_Table& RQU;
  rt::Text<11>& kindText;
};
using Kind = core::SpecKind;
using core::kBoth;
using core::kRestricted;

// Child 1: the employee lookup of TOBLIN.
constexpr int kRequesterLookup = 1;

const core::Declaration<FormVars> kFrmRQU{
    .identity = {.exportName = "PAVRQ:FRMRQU",
                 .procedureName = "pavrq:FrmRQU",
                 .title = "Registro de Requisición",
                 .run = FrmRQU,
                 .insertTitle = "Insertando Requisición",
                 .changeTitle = "Cambiando  Requisición"},
    .controls =
        {
            {Kind::Sheet, "?CurrentTab"},
            {Kind::Tab, "?Tab:1", "General", "", "", "?CurrentTab"},
            {Kind::Entry, "?RQU:BODEGA", "Bodega :", "@s2", "Código de la Bodega", "?Tab:1",
             [](FormVars& v) { return rt::Binding::of(v.RQU.BODEGA); }, kBoth},
            {Kind::Entry, "?RQU:NRO_RQU", "Número :", "@s16", "Número de la Requisición", "?Tab:1",
             [](FormVars& v) { return rt::Binding::of(v.RQU.NRO_RQU); }, kBoth},
            {Kind::DropList,
             "?RQU:TIPO_REQ",
             "Tipo de Articulo :",
             "",
             "Tipo de Requisición: Stock,Cargo dir,Act",
             "?Tab:1",
             [](FormVars& v) { return rt::Binding::of(v.kindText); },
             0,
             {kFixedAsset, kStock}},
            {Kind::Check, "?RQU:CARGOD", "Cargo Directo ?", "",
             "Genera de una vez la Orden de Compra sin necesidad de Cotización", "?Tab:1",
             [](FormVars& v) { return rt::Binding::of(v.RQU.CARGOD); }},
            {Kind::Group, "?Group1", "Fechas de :", "", "", "?Tab:1"},
            {Kind::Entry, "?RQU:F_SOLICITUD", "Solicitud :", "@d6.", "Fecha de la Solicitud",
             "?Group1", [](FormVars& v) { return rt::Binding::of(v.RQU.F_SOLICITUD); }, kBoth},
            {Kind::Button, "?Button5", "...", "", "", "?Group1", {}, kRestricted},
            {Kind::Entry, "?RQU:F_REQUERIDA", "Requerida :", "@d6.",
             "Fecha Esperada para la Compra", "?Group1",
             [](FormVars& v) { return rt::Binding::of(v.RQU.F_REQUERIDA); }, kBoth},
            {Kind::Button, "?Button6", "...", "", "", "?Group1", {}, kRestricted},
            {Kind::Entry, "?RQU:NRO_COTIZ", "# de Cotizaciones :", "@n1",
             "Número de Cotizaciones Requeridas", "?Tab:1",
             [](FormVars& v) { return rt::Binding::of(v.RQU.NRO_COTIZ); }, kBoth},
            {Kind::Entry, "?RQU:USUARIO", "Solicitante :", "@s20", "Solicitante de la Compra",
             "?Tab:1", [](FormVars& v) { return rt::Binding::of(v.RQU.USUARIO); }, kBoth},
            {Kind::Button, "?CallLookup", "...", "", "", "?Tab:1", {}, kRestricted},
            {Kind::Entry, "?RQU:ESTADO", "Estado :", "@s1", "Estado de la Requsición", "?Tab:1",
             [](FormVars& v) { return rt::Binding::of(v.RQU.ESTADO); }, kBoth},
            {Kind::Memo, "?RQU:OBSERVACIONES", "Observaciones :", "", "NOTAS ACLARATORIAS",
             "?Tab:1", [](FormVars& v) { return rt::Binding::of(v.RQU.OBSERVACIONES); }},
            {Kind::Button, "?OK", "Aceptar", "", "", "", {}, kRestricted},
            {Kind::Button, "?Cancel", "Cancelar", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
        },
    .settingsPrefix = "RQU",
    .children = {{kRequesterLookup, toblin::SLCFUNCATG}},
};
const core::Registration kRegistered(kFrmRQU);

// The prefix of requisition numbers in the consecutive service.
constexpr const char* kNumberPrefix = "RQU";
constexpr const char* kNoConsecutive = "Revise Consecutivos para Prefijo ";
constexpr const char* kNoConsecutiveCaption = " Revise GCSP";
// The suffix of the internal key of a requisition entered here.
constexpr const char* kKeySuffix = "1";
// How long a save waits for another session's save of requisitions to end.
constexpr int kSaveWaitMs = 5000;

// What the form refuses to save, naming the value.
std::string notAWorkplace(std::string_view warehouse) {
  return "No puede registrar requisiciones en la bodega \"" + std::string(warehouse) +
         "\": no es uno de sus lugares de trabajo";
}
std::string numberHeld(std::string_view number, std::string_view warehouse) {
  return "Ya existe una requisición con el número " + std::string(number) + " en la bodega " +
         std::string(warehouse);
}

// Whether a requisition other than `own` holds `number` in the company and warehouse.
bool heldByAnother(std::string_view company, std::string_view warehouse, std::string_view number,
                   const rt::TextBase& own) {
  gxdata::RQU_Table probe;
  probe.COMPANIA = company;
  probe.BODEGA = warehouse;
  probe.NRO_RQU = number;
  if (!probe.set(probe.RQULLAVE, 3).ok()) return false;
  while (probe.next().ok() && probe.COMPANIA == company && probe.BODEGA == warehouse &&
         probe.NRO_RQU == number)
    if (probe.CNSRQU != own) {
      probe.endStatement();
      return true;
    }
  probe.endStatement();
  return false;
}

// ----- The procedure. -----

using classlib::Level;

// What the window shows besides the buffer, made before the frame that binds to it.
struct FormState {
  rt::Text<11> kindText_;
};

class FrmRQUWindow : private FormState, public core::Declared<classlib::FormManager, FormVars> {
 public:
  FrmRQUWindow()
      : Declared(kFrmRQU, {gxdata::RQU(), kindText_}, gxdata::RQU()), RQU_(gxdata::RQU()) {
    kind_ = checkedId(window_, "?RQU:TIPO_REQ");
    directCharge_ = checkedId(window_, "?RQU:CARGOD");
    requestCalendar_ = checkedId(window_, "?Button5");
    neededCalendar_ = checkedId(window_, "?Button6");
    requester_ = checkedId(window_, "?RQU:USUARIO");
    lookup_ = checkedId(window_, "?CallLookup");
    number_ = checkedId(window_, "?RQU:NRO_RQU");
    warehouse_ = checkedId(window_, "?RQU:BODEGA");
  }

  // A new requisition: the user's warehouse, registered, stock, requested today, with its
  // internal key. Its number stays blank until the insert completes.
  Level primeFields() override {
    RQU_.BODEGA = GLO::BODEGA;
    RQU_.ESTADO = "1";
    RQU_.TIPO_REQ = "S";
    RQU_.F_SOLICITUD = rt::today();
    RQU_.COMPANIA = GLO::CIAUSR;
    primedOn_ = rt::today();
    primedAt_ = rt::clockNow();
    RQU_.CNSRQU = requisitionKey(kKeySuffix, primedOn_, primedAt_);
    return Declared::primeFields();
  }

  // Once, before the window first accepts input.
  Level setup() override {
    kindText_ = rt::upper(RQU_.TIPO_REQ.clipped()) == "A" ? kFixedAsset : kStock;
    if (request() == classlib::request::kChange) {
      window_.at(kind_).enabled = true;
      bool hasItems = false;
      if (!readItems(hasItems)) {
        close(classlib::response::kCancelled);
        return Level::Fatal;
      }
      // The kind of a requisition cannot change once it has items.
      if (hasItems) window_.at(kind_).enabled = false;
    }
    // Only ever hidden here: a field setting or restriction may have hidden it already.
    if (RQU_.CARGOD == "1") showQuotations(false);
    opened_ = RQU_.record();
    return Declared::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == kind_) {
      RQU_.TIPO_REQ = kindText_.view().substr(0, 1);
      return Level::Benign;
    }
    if (control == directCharge_) {
      showQuotations(RQU_.CARGOD != "1");
      return Level::Benign;
    }
    if (control == requester_) return takeRequester();
    if (control == lookup_) {
      GLO::STRING = "";
      window_.update();
      if (lookUpRequester()) RQU_.USUARIO = gxdata::FUN().IDFUNCIONARIO;
      reset(true);
      window_.display();
      return Level::Benign;
    }
    if (control == requestCalendar_ || control == neededCalendar_) {
      window_.update();
      const bool request = control == requestCalendar_;
      rt::Date& date = request ? RQU_.F_SOLICITUD : RQU_.F_REQUERIDA;
      const rt::Control* field = window_.find(request ? "?RQU:F_SOLICITUD" : "?RQU:F_REQUERIDA");
      date = keoserv::O_CALENDAR(date, field ? field->picture : "");
      window_.display();
      return Level::Benign;
    }
    return Declared::takeAccepted(control);
  }

  // Completion checks what the user typed, then holds the requisitions from here to the
  // write's commit; an insert takes the requisition's number and a free internal key just
  // before the row is written.
  Level validate() override {
    if (const Level l = Declared::validate(); l != Level::Benign) return l;
    const bool inserting = request() == classlib::request::kInsert;
    if (!inserting && request() != classlib::request::kChange) return Level::Benign;
    if (const Level l = checkTyped(); l != Level::Benign) return l;
    saving_.emplace(
        inserting ? std::vector<std::string>{"RQU", "GCSS"} : std::vector<std::string>{"RQU"},
        kSaveWaitMs);
    if (!saving_->status().ok()) return Level::Benign;  // write() reports it
    if (!inserting) {
      const bool moved = RQU_.NRO_RQU != opened_.NRO_RQU || RQU_.BODEGA != opened_.BODEGA;
      if (moved && !RQU_.NRO_RQU.blank() &&
          heldByAnother(RQU_.COMPANIA.view(), RQU_.BODEGA.view(), RQU_.NRO_RQU.view(), RQU_.CNSRQU))
        return refuse(number_, numberHeld(RQU_.NRO_RQU.clipped(), RQU_.BODEGA.clipped()));
      return Level::Benign;
    }
    GLO::PREFIJOCNS = kNumberPrefix;
    rt::Text<16> number;
    // A number someone typed into another requisition ahead of the counter is skipped.
    do {
      number = brix::OGENGCSS(GLO::PREFIJOCNS.clipped(), "1", "");
    } while (!number.blank() &&
             heldByAnother(RQU_.COMPANIA.view(), RQU_.BODEGA.view(), number.view(), RQU_.CNSRQU));
    if (number.blank()) {
      saving_.reset();
      rt::message(kNoConsecutive + std::string(GLO::PREFIJOCNS.clipped()), kNoConsecutiveCaption,
                  rt::Icon::Information);
      return Level::Notify;  // the form stays open with its data
    }
    RQU_.NRO_RQU = number;
    RQU_.CNSRQU = freeRequisitionKey(kKeySuffix, primedOn_, primedAt_);
    return Level::Benign;
  }

  db::Status write() override {
    if (!saving_) return Declared::write();  // a delete
    db::Status st = saving_->status();
    if (st.ok()) st = Declared::write();
    if (st.ok()) st = saving_->commit();
    saving_.reset();  // rolls back what did not commit
    if (!st.ok() && request() == classlib::request::kInsert) {
      // The row was not saved and its number went back: it must not show as taken.
      RQU_.NRO_RQU = "";
      window_.display(number_);
    }
    return st;
  }

 private:
  // The requester and the warehouse, when the user typed or changed them: a requester that no
  // employee has (its lookup cancelled) is refused, and so is a warehouse the user may not work
  // in. Values stored before and left alone are saved as they are.
  Level checkTyped() {
    if (RQU_.USUARIO != opened_.USUARIO && !RQU_.USUARIO.blank()) {
      auto& FUN = gxdata::FUN();
      FUN.IDFUNCIONARIO = RQU_.USUARIO;
      if (!FUN.get(FUN.FUNLLAVE).ok())
        return refuse(requester_, core::unknownCode(RQU_.USUARIO.clipped(),
                                                    classlib::promptOf(window_, requester_)));
    }
    if (RQU_.BODEGA != opened_.BODEGA &&
        !keoserv::checkWorkplace(KEO::USUARIO.str(), GLO::CIAUSR.str(), GLO::IDSEDE.str(),
                                 RQU_.BODEGA.str())
             .ok())
      return refuse(warehouse_, notAWorkplace(RQU_.BODEGA.clipped()));
    return Level::Benign;
  }

  // Tells why the form does not save, with the focus on the field; the form stays open.
  Level refuse(rt::ControlId field, const std::string& why) {
    saving_.reset();
    rt::message(why, window_.title(), rt::Icon::Exclamation);
    window_.select(field);
    return Level::Notify;
  }

  // Reads the items with the requisition's statement. Answers false only when the statement
  // was refused and the user chose to end the application.
  bool readItems(bool& hasItems) {
    // A manager of its own, so the thread's RQUI buffer keeps what the browse left in it.
    gxdata::RQUI_Table items;
    return forEachItem(*this, items, RQU_.CNSRQU.view(), [&hasItems] { hasItems = true; });
  }

  // "# de Cotizaciones :" is shown unless the requisition is a direct charge, which needs no
  // quotations; its stored value stays as it is either way.
  void showQuotations(bool shown) {
    window_.setVisible("?RQU:NRO_COTIZ:Prompt", shown);
    window_.setVisible("?RQU:NRO_COTIZ", shown);
  }

  Level takeRequester() {
    GLO::STRING = "";
    if (!RQU_.USUARIO.blank() || window_.at(requester_).required) {
      auto& FUN = gxdata::FUN();
      FUN.IDFUNCIONARIO = RQU_.USUARIO;
      if (!FUN.get(FUN.FUNLLAVE).ok()) {
        if (!lookUpRequester()) {
          window_.select(requester_);
          return Level::Notify;
        }
        RQU_.USUARIO = FUN.IDFUNCIONARIO;
      }
    }
    reset();
    window_.display();
    return Level::Benign;
  }

  // Runs the employee lookup with the requester in the key of FUN; true when the user chose
  // one (it is then in the FUN buffer).
  bool lookUpRequester() {
    gxdata::FUN().IDFUNCIONARIO = RQU_.USUARIO;
    return run(kRequesterLookup, classlib::request::kSelect) == classlib::response::kCompleted;
  }

  gxdata::RQU_Table& RQU_;
  gxdata::RQU_Record opened_;              // the record as the window first showed it
  std::optional<db::Transaction> saving_;  // from validate() to the end of write()
  rt::Date primedOn_ = 0;                  // when the internal key was made
  rt::Time primedAt_ = 0;
  rt::ControlId kind_ = rt::kNoControl, directCharge_ = rt::kNoControl;
  rt::ControlId requestCalendar_ = rt::kNoControl, neededCalendar_ = rt::kNoControl;
  rt::ControlId requester_ = rt::kNoControl, lookup_ = rt::kNoControl;
  rt::ControlId number_ = rt::kNoControl, warehouse_ = rt::kNoControl;
};

}  // namespace

void FrmRQU() {
  FrmRQUWindow form;
  form.runProcedure();
}

}  // namespace pavrq
