// FrmQCLRQUZ: the priority and range of one classification field ("Asignar Clasificacion"),
// edited in GLO:QCLROW and written back into GLO:QCL at GLO:QCLPOS on "Aceptar". Each bound is
// checked against the table of its field; a bound that is not there opens that table's lookup.
#include <functional>
#include <string>

#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/core/exports.h"
#include "pavrq/core/frame.h"
#include "pavrq/quotations/quotations.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "siblings/pavent.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

constexpr const char* kProcedureName = "pavrq:FrmQCLRQUZ";
constexpr const char* kTitle = "Asignar Clasificacion";

constexpr const char* kFrom = "?QCL:DESDE";
constexpr const char* kFromLookup = "?Button3";
constexpr const char* kTo = "?QCL:HASTA";
constexpr const char* kToLookup = "?Button4";
constexpr const char* kAccept = "?Button2";
constexpr const char* kCancel = "?Cancel";

// Runs a lookup with the select request and answers whether the user chose a row.
bool select(void (*lookup)()) {
  if (!lookup) return false;
  gxdata::GLOBALREQUEST = gxdata::kSelect;
  lookup();
  return gxdata::GLOBALRESPONSE == gxdata::kCompleted;
}

void (*requisitionLookup())() {
  const core::Export* e = core::findExport("PAVRQ:SLCRQURQUI");
  return e ? e->procedure : nullptr;
}

// How a classification field checks a bound: the key put into its table's buffer, the read,
// its lookup and the value a chosen row gives the bound.
struct BoundCheck {
  const char* name;
  std::function<void(std::string_view)> prime;
  std::function<bool()> read;
  std::function<void (*())()> lookup;
  std::function<std::string()> chosen;
};

const BoundCheck kChecks[] = {
    {"NroRequisicion",
     [](std::string_view v) {
       auto& RQU = gxdata::RQU();
       RQU.clear();
       RQU.COMPANIA = GLO::CIAUSR;
       RQU.BODEGA = GLO::BODEGA;
       RQU.NRO_RQU = v;
     },
     [] { return gxdata::RQU().get(gxdata::RQU().RQULLAVE).ok(); }, requisitionLookup,
     [] { return gxdata::RQU().NRO_RQU.str(); }},
    {"Via",
     [](std::string_view v) {
       gxdata::VIA().clear();
       gxdata::VIA().VIA = v;
     },
     [] { return gxdata::VIA().get(gxdata::VIA().VIALLAVE).ok(); }, [] { return &pavent::BRWVIA; },
     [] { return gxdata::VIA().VIA.str(); }},
    {"Grupo Suministro",
     [](std::string_view v) {
       auto& GSA = gxdata::GSA();
       GSA.clear();
       GSA.COMPANIA = GLO::CIAUSR;
       GSA.BODEGA = GLO::BODEGA;
       GSA.UPG = v;
     },
     [] { return gxdata::GSA().get(gxdata::GSA().GSALLAVE).ok(); }, [] { return &toblin::BRWGSA; },
     [] { return gxdata::GSA().UPG.str(); }},
    {"Comprador",
     [](std::string_view v) {
       GLO::STRING = "Comprador";
       gxdata::FUN().clear();
       gxdata::FUN().IDFUNCIONARIO = v;
     },
     [] { return gxdata::FUN().get(gxdata::FUN().FUNLLAVE).ok(); },
     [] { return &toblin::SLCFUNCATG; }, [] { return gxdata::FUN().IDFUNCIONARIO.str(); }},
    {"Articulo",
     [](std::string_view v) {
       auto& ART = gxdata::ART();
       ART.clear();
       ART.COMPANIA = GLO::CIAUSR;
       ART.BODEGA = GLO::BODEGA;
       ART.ARTICULO = v;
     },
     [] { return gxdata::ART().get(gxdata::ART().ARTLLAVE).ok(); }, [] { return &toblin::SLCART; },
     [] { return gxdata::ART().ARTICULO.str(); }},
    {"Proveedor",
     [](std::string_view v) {
       gxdata::PRO().clear();
       gxdata::PRO().IDTERCERO = v;
     },
     [] { return gxdata::PRO().get(gxdata::PRO().PROLLAVE).ok(); },
     [] { return &toblin::SLCPROCATG; }, [] { return gxdata::PRO().IDTERCERO.str(); }},
};

// The check of a classification name, compared without regard to case or trailing blanks;
// nullptr for a name that takes any bound ("Tipo Requisicion" and names of other lists).
const BoundCheck* checkOf(std::string_view name) {
  const std::string wanted = rt::upper(rt::clip(name));
  for (const BoundCheck& c : kChecks)
    if (rt::upper(c.name) == wanted) return &c;
  return nullptr;
}

using classlib::Level;

class FrmQCLRQUZWindow : public core::Frame<classlib::WindowManager> {
 public:
  FrmQCLRQUZWindow() : Frame(kProcedureName, kTitle), row_(GLO::QCLROW) {
    window_.add(rt::Control::prompt("?QCL:CLASIFICA:Prompt", "Clasificacion :"));
    window_.add(
        rt::Control::displayText("?QCL:CLASIFICA", "", rt::Binding::of(row_.CLASIFICA), "@s20"));
    window_.add(rt::Control::prompt("?QCL:CNS:Prompt", "Prioridad"));
    window_.add(rt::Control::entry("?QCL:CNS", "@n3", rt::Binding::of(row_.CNS)));
    window_.add(rt::Control::displayText("?QCL:CAMPO", "", rt::Binding::of(row_.CAMPO), "@s40"));
    window_.add(rt::Control::prompt("?QCL:DESDE:Prompt", "Desde"));
    from_ = window_.add(rt::Control::entry(kFrom, "@s20", rt::Binding::of(row_.DESDE)));
    fromLookup_ = window_.add(rt::Control::button(kFromLookup, "..."));
    window_.add(rt::Control::prompt("?QCL:HASTA:Prompt", "Hasta"));
    to_ = window_.add(rt::Control::entry(kTo, "@s20", rt::Binding::of(row_.HASTA)));
    toLookup_ = window_.add(rt::Control::button(kToLookup, "..."));
    window_.add(rt::Control::displayText("?LOC:FECHAD", "", rt::Binding::of(fromDate_), "@d6."));
    window_.add(rt::Control::displayText("?LOC:FECHAH", "", rt::Binding::of(toDate_), "@d6."));
    accept_ = window_.add(rt::Control::button(kAccept, "Aceptar"));
    window_.add(rt::Control::button(kCancel, "Cancelar"));
    setCancelControl(window_.idOf(kCancel));
    setControls({kFrom, kFromLookup, kTo, kToLookup, kAccept, kCancel});
  }

  Level setup() override {
    window_.enable(kFrom);
    window_.enable(kTo);
    window_.setText(kFromLookup, "...");
    window_.setText(kToLookup, "...");
    if (rt::upper(row_.CLASIFICA.clipped()) == "TIPO REQUISICION") {
      window_.hide(kFromLookup);
      window_.hide(kToLookup);
    }
    return Frame::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == from_) return takeBound(row_.DESDE, from_, fromDate_, true);
    if (control == to_) return takeBound(row_.HASTA, to_, toDate_, false);
    if (control == fromLookup_ || control == toLookup_) {
      window_.update();
      const bool from = control == fromLookup_;
      if (const BoundCheck* c = checkOf(row_.CLASIFICA.view())) {
        c->prime((from ? row_.DESDE : row_.HASTA).clipped());
        if (select(c->lookup())) (from ? row_.DESDE : row_.HASTA) = c->chosen();
      }
      if (from && row_.HASTA.blank()) row_.HASTA = row_.DESDE;
      window_.display();
      return Level::Benign;
    }
    if (control == accept_) {
      window_.update();
      row_.SORTPRIO = row_.CNS;
      row_.SORTNAME = row_.CLASIFICA.clipped().substr(0, 20);
      if (GLO::QCLPOS >= 1 && GLO::QCLPOS <= GLO::QCL.size()) GLO::QCL.at(GLO::QCLPOS - 1) = row_;
      close(classlib::response::kCompleted);
      return Level::Benign;
    }
    return Frame::takeAccepted(control);
  }

 private:
  // A typed bound: accepted when it is blank (and not required) or its row exists, else
  // replaced by the lookup's choice; refused, with the focus kept on it, when the lookup is
  // cancelled. "Desde" also gives a blank "Hasta" its value.
  Level takeBound(rt::Text<20>& bound, rt::ControlId field, rt::Date& date, bool from) {
    date = 0;
    if (!bound.blank() || window_.at(field).required) {
      if (const BoundCheck* c = checkOf(row_.CLASIFICA.view())) {
        c->prime(bound.clipped());
        if (!c->read()) {
          if (!select(c->lookup())) {
            window_.select(field);
            return Level::Notify;
          }
          bound = c->chosen();
        }
      }
    }
    if (from && row_.HASTA.blank()) row_.HASTA = row_.DESDE;
    window_.display();
    return Level::Benign;
  }

  gxdata::QCL_Row& row_;
  rt::Date fromDate_ = 0, toDate_ = 0;
  rt::ControlId from_ = rt::kNoControl, fromLookup_ = rt::kNoControl;
  rt::ControlId to_ = rt::kNoControl, toLookup_ = rt::kNoControl;
  rt::ControlId accept_ = rt::kNoControl;
};

}  // namespace

void FrmQCLRQUZ() {
  FrmQCLRQUZWindow w;
  w.runProcedure();
}

}  // namespace pavrq
