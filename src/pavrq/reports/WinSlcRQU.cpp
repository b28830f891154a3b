// WinSlcRQU: the range window of the requisition reports. In consultation mode (GLO:VARIABLEALFA
// "C") the user picks a state word and opens the item query in that state; in print mode also a
// range of requisition numbers and two options, and prints the range. The state "TOTALIZADAS",
// typed into the state list in any case, runs the summary by article in both modes.
#include <string>

#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/core/exports.h"
#include "pavrq/core/frame.h"
#include "pavrq/reports/report_windows.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace pavrq {

namespace {

constexpr const char* kProcedureName = "Pavrq:WinSlcRQU";
constexpr const char* kTitle = "Impresión Por Rango de Requisiciones";
constexpr const char* kConsultTitle = "Consulta de Requisiciones";
constexpr const char* kPrintTitle = "Impresion de Requisiciones";

constexpr const char* kState = "?GLO:ESTADORQU";
constexpr const char* kRangeCaption = "?String1";
constexpr const char* kFrom = "?glo:Nro_d";
constexpr const char* kFromLookup = "?CallLookup";
constexpr const char* kTo = "?glo:nro_h";
constexpr const char* kToLookup = "?CallLookup:2";
constexpr const char* kPageBreak = "?GLO:SALTO";
constexpr const char* kAssignments = "?GLO:IMPRIMEDET";
constexpr const char* kAccept = "?Button3";
constexpr const char* kClose = "?Close";

constexpr const char* kStates[] = {"Generales",      "Generadas",           "Asignadas",
                                   "Con Cotizacion", "Con Orden de Compra", "Recibidas"};
constexpr const char* kTotals = "TOTALIZADAS";
constexpr const char* kRangeMissing = "Indique campos solicitados";
constexpr const char* kRangeMissingCaption = "Revise";

// Runs an export of the module under `request`; false when it is not there.
bool runExport(const char* name, uint8_t request) {
  const core::Export* e = core::findExport(name);
  if (!e || !e->procedure) return false;
  gxdata::GLOBALREQUEST = request;
  e->procedure();
  return true;
}

using classlib::Level;

class WinSlcRQUWindow : public core::Frame<classlib::WindowManager> {
 public:
  WinSlcRQUWindow() : Frame(kProcedureName, kTitle) {
    std::vector<std::string> states(std::begin(kStates), std::end(kStates));
    window_.add(rt::Control::prompt(std::string(kState) + ":Prompt", "Estado de Requisiciones :"));
    state_ = window_.add(rt::Control::dropList(kState, rt::dropEntries(states),
                                               rt::Binding::of(GLO::ESTADORQU), true)
                             .withTip("Estado de las requisiciones; TOTALIZADAS imprime el "
                                      "resumen por artículo"));
    window_.add(rt::Control::displayText(kRangeCaption, "Requisición :"));
    window_.add(rt::Control::prompt(std::string(kFrom) + ":Prompt", "Desde"));
    from_ = window_.add(rt::Control::entry(kFrom, "@s16", rt::Binding::of(GLO::NRO_D)));
    fromLookup_ = window_.add(rt::Control::button(kFromLookup, "..."));
    window_.add(rt::Control::prompt(std::string(kTo) + ":Prompt", "Hasta"));
    to_ = window_.add(rt::Control::entry(kTo, "@s16", rt::Binding::of(GLO::NRO_H)));
    toLookup_ = window_.add(rt::Control::button(kToLookup, "..."));
    window_.add(
        rt::Control::check(kPageBreak, "Salto por Requisicion ?", rt::Binding::of(GLO::SALTO)));
    window_.add(rt::Control::check(kAssignments, "Imprimir Asignaciones ?",
                                   rt::Binding::of(GLO::IMPRIMEDET)));
    accept_ = window_.add(rt::Control::button(kAccept, "Aceptar"));
    window_.add(rt::Control::button(kClose, "Salir"));
    setCancelControl(window_.idOf(kClose));
    setControls({kToLookup, kFrom, kFromLookup, kTo, kClose, kAccept});
  }

  Level setup() override {
    const std::string_view mode = rt::clip(GLO::VARIABLEALFA.view()).substr(0, 1);
    consultation_ = rt::upper(mode) == "C";
    window_.setTitle(consultation_ ? kConsultTitle : kPrintTitle);
    for (const char* use :
         {kRangeCaption, kFrom, kFromLookup, kTo, kToLookup, kPageBreak, kAssignments})
      window_.setVisible(use, !consultation_);
    window_.setVisible(std::string(kFrom) + ":Prompt", !consultation_);
    window_.setVisible(std::string(kTo) + ":Prompt", !consultation_);
    GLO::IMPRIMEDET = 1;
    GLO::ESTADORQU = "Generales";
    window_.display();
    return Frame::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == state_) {
      GLO::NRO_D = "";
      GLO::NRO_H = "";
      window_.display();
      return Level::Benign;
    }
    if (control == from_) return takeNumber(GLO::NRO_D, from_);
    if (control == to_) return takeNumber(GLO::NRO_H, to_);
    if (control == fromLookup_ || control == toLookup_) {
      window_.update();
      const bool from = control == fromLookup_;
      auto& RQU = gxdata::RQU();
      RQU.NRO_RQU = from ? GLO::NRO_D : GLO::NRO_H;
      runExport("PAVRQ:SLCRQURQUI", gxdata::kSelect);
      window_.display();
      // Completed or not, the number is what the buffer holds; the first proposes the last.
      if (from) {
        GLO::NRO_D = RQU.NRO_RQU;
        GLO::NRO_H = GLO::NRO_D;
      } else {
        GLO::NRO_H = RQU.NRO_RQU;
      }
      window_.display();
      return Level::Benign;
    }
    if (control == accept_) {
      window_.update();
      if (rt::upper(rt::clip(GLO::ESTADORQU.view())) == kTotals) {
        runExport("PAVRQ:RPTRQIRES", gxdata::kNoRequest);
      } else if (consultation_) {
        runExport("PAVRQ:SLCRQURQUI", gxdata::kNoRequest);
      } else if (!GLO::NRO_D.blank() && !GLO::NRO_H.blank()) {
        runExport("PAVRQ:RPTRQURQUI", gxdata::kNoRequest);
      } else {
        rt::message(kRangeMissing, kRangeMissingCaption, rt::Icon::Exclamation);
        window_.select(from_);
      }
      window_.display();
      return Level::Benign;  // the window stays open after each run
    }
    return Frame::takeAccepted(control);
  }

  classlib::Level kill() override {
    GLO::VARIABLEALFA = "";
    return Frame::kill();
  }

 private:
  // A typed number: accepted when blank or held by a requisition of the company and warehouse,
  // else replaced by the query's choice; refused, with the focus kept, when that is cancelled.
  Level takeNumber(rt::Text<16>& number, rt::ControlId field) {
    if (number.blank()) return Level::Benign;
    auto& RQU = gxdata::RQU();
    RQU.clear();
    RQU.COMPANIA = GLO::CIAUSR;
    RQU.BODEGA = GLO::BODEGA;
    RQU.NRO_RQU = number;
    if (RQU.get(RQU.RQULLAVE).ok()) return Level::Benign;
    if (runExport("PAVRQ:SLCRQURQUI", gxdata::kSelect) &&
        gxdata::GLOBALRESPONSE == gxdata::kCompleted) {
      number = RQU.NRO_RQU;
      window_.display();
      return Level::Benign;
    }
    window_.select(field);
    return Level::Notify;
  }

  bool consultation_ = false;
  rt::ControlId state_ = rt::kNoControl, from_ = rt::kNoControl, to_ = rt::kNoControl;
  rt::ControlId fromLookup_ = rt::kNoControl, toLookup_ = rt::kNoControl;
  rt::ControlId accept_ = rt::kNoControl;
};

}  // namespace

void WinSlcRQU() {
  WinSlcRQUWindow w;
  w.runProcedure();
}

}  // namespace pavrq
