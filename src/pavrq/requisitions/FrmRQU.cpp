// FrmRQU: the requisition header form ("Registro de Requisición"). It enters, changes, shows and
// deletes one RQU row for the requisition browse, and gives a new requisition its number from
// the consecutive service when the insert completes.
//
// A number taken for an insert that the database then refuses (a duplicate internal key, a lock
// timeout) is not shown: the number field goes blank again, so nothing looks saved, and the
// form stays open with everything else the user typed. The next "Aceptar" reuses that same
// number instead of taking another, so a refused attempt leaves no gap in the numbering; only
// giving up after a refusal loses the number.
#include <functional>
#include <string>

#include "brix/brix.h"
#include "classlib/form_manager.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "keoserv/keoserv.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/core/frame.h"
#include "pavrq/requisitions/internal_key.h"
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

// The items of the requisition, to know whether its kind may still change.
constexpr const char* kItemsSelect = "SELECT * FROM RQUI  WHERE  RQUI.CNSRQU =  ";
constexpr const char* kItemsOrder = " ORDER BY RQUI.CNSRQU ";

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
  }

  // A new requisition: the user's warehouse, registered, stock, requested today, with its
  // internal key. Its number stays blank until the insert completes.
  Level primeFields() override {
    RQU_.BODEGA = GLO::BODEGA;
    RQU_.ESTADO = "1";
    RQU_.TIPO_REQ = "S";
    RQU_.F_SOLICITUD = rt::today();
    RQU_.COMPANIA = GLO::CIAUSR;
    RQU_.CNSRQU = requisitionKey("1");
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
    showQuotations();
    return Declared::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == kind_) {
      RQU_.TIPO_REQ = kindText_.view().substr(0, 1);
      return Level::Benign;
    }
    if (control == directCharge_) {
      showQuotations();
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
      rt::Date& date = control == requestCalendar_ ? RQU_.F_SOLICITUD : RQU_.F_REQUERIDA;
      date = keoserv::O_CALENDAR(date);
      window_.display();
      return Level::Benign;
    }
    return Declared::takeAccepted(control);
  }

  // Completion of an insert takes the requisition's number just before the row is written.
  Level validate() override {
    if (request() != classlib::request::kInsert) return Declared::validate();
    GLO::PREFIJOCNS = kNumberPrefix;
    if (takenNumber_.blank()) takenNumber_ = brix::OGENGCSS(GLO::PREFIJOCNS.clipped(), "1", "");
    if (takenNumber_.blank()) {
      rt::message(kNoConsecutive + std::string(GLO::PREFIJOCNS.clipped()), kNoConsecutiveCaption,
                  rt::Icon::Information);
      return Level::Notify;  // the form stays open with its data
    }
    RQU_.NRO_RQU = takenNumber_;
    return Declared::validate();
  }

  db::Status write() override {
    const db::Status st = Declared::write();
    if (!st.ok() && request() == classlib::request::kInsert) {
      // The row was not saved: its number must not show as if it were (see the top of the file).
      RQU_.NRO_RQU = "";
      window_.display(number_);
    }
    return st;
  }

 private:
  // Reads the items with the requisition's statement. Answers false only when the statement
  // was refused and the user chose to end the application.
  bool readItems(bool& hasItems) {
    const gxdata::StatementText statement =
        kItemsSelect + brix::FNSQLFMT(RQU_.CNSRQU.view()) + kItemsOrder;
    // A manager of its own, so the thread's RQUI buffer keeps what the browse left in it.
    gxdata::RQUI_Table items;
    if (!items.sql(statement.view()).ok())
      return sqlFailed(statement.view(), items.lastStatus(), core::SqlRule::ClipboardCopy);
    hasItems = items.next().ok();
    while (hasItems && items.next().ok()) {
    }
    return true;
  }

  // "# de Cotizaciones :" is shown unless the requisition is a direct charge, which needs no
  // quotations; its stored value stays as it is either way.
  void showQuotations() {
    const bool shown = RQU_.CARGOD != "1";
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
  rt::Text<16> takenNumber_;  // taken for this insert and not yet saved
  rt::ControlId kind_ = rt::kNoControl, directCharge_ = rt::kNoControl;
  rt::ControlId requestCalendar_ = rt::kNoControl, neededCalendar_ = rt::kNoControl;
  rt::ControlId requester_ = rt::kNoControl, lookup_ = rt::kNoControl;
  rt::ControlId number_ = rt::kNoControl;
};

}  // namespace

void FrmRQU() {
  FrmRQUWindow form;
  form.runProcedure();
}

}  // namespace pavrq
