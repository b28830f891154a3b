// WinSlcRQU: the range window of the requisition reports. In consultation mode (GLO:VARIABLEALFA
// "C") the user picks a state word and opens the item query in that state; in print mode also a
// range of requisition numbers and two options, and prints the range. The state "TOTALIZADAS",
// typed into the state list in any case, runs the summary by article in both modes.
#include <string>

#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/core/exports.h"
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
// Compared with the typed state after that is put in capitals, so this word has to be in capitals
// too.
constexpr const char* kTotals = "TOTALIZADAS";
constexpr const char* kRangeMissing = "Indique campos solicitados";
constexpr const char* kRangeMissingCaption = "Revise";

using classlib::Level;

// Empty because the controls are bound to globals. The reports and queries started from the window
// read the same globals, so nothing has to be passed to them.
struct Vars {};
using Kind = core::SpecKind;

// For the controls that hold no value: captions and buttons.
rt::Binding none(Vars&) {
  return {};
}

// The names given to the controls here are the ones the constructor and setup look up, so a
// renamed control must be changed through its constant.
const core::Declaration<Vars> kDecl{
    .identity = {.exportName = "PAVRQ:WINSLCRQU",
                 .procedureName = kProcedureName,
                 .title = kTitle,
                 .run = WinSlcRQU},
    .controls =
        {
            {Kind::DropList,
             kState,
             "Estado de Requisiciones :",
             "",
             "Estado de las requisiciones; TOTALIZADAS imprime el resumen por artículo",
             "",
             [](Vars&) { return rt::Binding::of(GLO::ESTADORQU); },
             0,
             {std::begin(kStates), std::end(kStates)}},
            {Kind::Display, kRangeCaption, "Requisición :", "", "", "", none},
            {Kind::Entry, kFrom, "Desde", "@s16", "Primera requisición del rango", "",
             [](Vars&) { return rt::Binding::of(GLO::NRO_D); }, core::kRestricted},
            {Kind::Button, kFromLookup, "...", "", "Buscar la requisición", "", none,
             core::kRestricted},
            {Kind::Entry, kTo, "Hasta", "@s16", "Última requisición del rango", "",
             [](Vars&) { return rt::Binding::of(GLO::NRO_H); }, core::kRestricted},
            {Kind::Button, kToLookup, "...", "", "Buscar la requisición", "", none,
             core::kRestricted},
            {Kind::Check, kPageBreak, "Salto por Requisicion ?", "", "", "",
             [](Vars&) { return rt::Binding::of(GLO::SALTO); }},
            {Kind::Check, kAssignments, "Imprimir Asignaciones ?", "", "", "",
             [](Vars&) { return rt::Binding::of(GLO::IMPRIMEDET); }},
            {Kind::Button, kAccept, "Aceptar", "", "", "", none, core::kRestricted},
            {Kind::Button, kClose, "Salir", "", "", "", none, core::kRestricted},
        },
    .restrictable = {kToLookup, kFrom, kFromLookup, kTo, kClose, kAccept},
};
const core::Registration kRegistered(kDecl);

class WinSlcRQUWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  WinSlcRQUWindow() : Declared(kDecl, Vars{}) {
    // "TOTALIZADAS" is no entry of the list: the user types it.
    window_.find(kState)->editable = true;
    // The identifiers are looked up once, so takeAccepted can tell the controls apart by comparing
    // numbers. The lookups need the controls that the base class has already built from kDecl.
    state_ = checkedId(window_, kState);
    from_ = checkedId(window_, kFrom);
    to_ = checkedId(window_, kTo);
    fromLookup_ = checkedId(window_, kFromLookup);
    toLookup_ = checkedId(window_, kToLookup);
    accept_ = checkedId(window_, kAccept);
    setCancelControl(checkedId(window_, kClose));
  }

  Level setup() override {
    // Only the first character counts, in either case: "consulta" gives "C" and opens the
    // consultation mode. Any other value, blank included, gives the print mode.
    const std::string_view mode = rt::clip(GLO::VARIABLEALFA.view()).substr(0, 1);
    consultation_ = rt::upper(mode) == "C";
    window_.setTitle(consultation_ ? kConsultTitle : kPrintTitle);
    for (const char* use :
         {kRangeCaption, kFrom, kFromLookup, kTo, kToLookup, kPageBreak, kAssignments})
      window_.setVisible(use, !consultation_);
    // The prompt of an entry is a control with a name of its own, so hiding the entry would leave
    // its caption standing.
    window_.setVisible(std::string(kFrom) + ":Prompt", !consultation_);
    window_.setVisible(std::string(kTo) + ":Prompt", !consultation_);
    // These two are set again at each opening, while the page break option and the range keep the
    // values they had.
    GLO::IMPRIMEDET = 1;
    GLO::ESTADORQU = "Generales";
    window_.display();
    return Declared::setup();
  }

  // Handles the state, the two numbers with their lookups and the accept button; whatever is left,
  // such as the close button, goes to the base class.
  Level takeAccepted(rt::ControlId control) override {
    if (control == state_) {
      // Numbers chosen under the former state do not carry over to the new one.
      GLO::NRO_D = "";
      GLO::NRO_H = "";
      window_.display();
      return Level::Benign;
    }
    if (control == from_) return takeNumber(GLO::NRO_D, from_);
    if (control == to_) return takeNumber(GLO::NRO_H, to_);
    if (control == fromLookup_ || control == toLookup_) {
      // Brings what is typed on the screen into the globals before they are read, so that the
      // query starts from the number the user sees.
      window_.update();
      const bool from = control == fromLookup_;
      auto& RQU = gxdata::RQU();
      // The query is given its starting number, and returns its choice, in this same buffer.
      RQU.NRO_RQU = from ? GLO::NRO_D : GLO::NRO_H;
      core::runExport("PAVRQ:SLCRQURQUI", gxdata::kSelect);
      window_.display();
      // Completed or not, the number is what the buffer holds; the first proposes the last.
      if (from) {
        GLO::NRO_D = RQU.NRO_RQU;
        // Choosing "100" as the first number makes the range 100 to 100, ready to print one
        // requisition; choosing the last number afterwards leaves the first as it is.
        GLO::NRO_H = GLO::NRO_D;
      } else {
        GLO::NRO_H = RQU.NRO_RQU;
      }
      window_.display();
      return Level::Benign;
    }
    if (control == accept_) {
      window_.update();
      // Tested before the mode and the range, so the summary runs in both modes and needs no
      // numbers.
      if (rt::upper(rt::clip(GLO::ESTADORQU.view())) == kTotals) {
        core::runExport("PAVRQ:RPTRQIRES", gxdata::kNoRequest);
      } else if (consultation_) {
        // The same query that serves the lookups, but started without the request to select, as
        // here it is opened for reading.
        core::runExport("PAVRQ:SLCRQURQUI", gxdata::kNoRequest);
      } else if (!GLO::NRO_D.blank() && !GLO::NRO_H.blank()) {
        core::runExport("PAVRQ:RPTRQURQUI", gxdata::kNoRequest);
      } else {
        // One blank number is enough to get here. The focus goes to the first number, whichever of
        // the two is missing.
        rt::message(kRangeMissing, kRangeMissingCaption, rt::Icon::Exclamation);
        window_.select(from_);
      }
      window_.display();
      return Level::Benign;  // the window stays open after each run
    }
    return Declared::takeAccepted(control);
  }

  classlib::Level kill() override {
    // The mode holds for one opening only: if the next caller sets none, the window opens in print
    // mode.
    GLO::VARIABLEALFA = "";
    return Declared::kill();
  }

 private:
  // A typed number: accepted when blank or held by a requisition of the company and warehouse,
  // else replaced by the query's choice; refused, with the focus kept, when that is cancelled.
  Level takeNumber(rt::Text<16>& number, rt::ControlId field) {
    // A blank number is let through here so that the user can leave the field; the accept button
    // is what insists on both.
    if (number.blank()) return Level::Benign;
    auto& RQU = gxdata::RQU();
    // The buffer is emptied before the key is filled, so nothing of the requisition read earlier
    // stays in it.
    RQU.clear();
    RQU.COMPANIA = GLO::CIAUSR;
    RQU.BODEGA = GLO::BODEGA;
    RQU.NRO_RQU = number;
    if (RQU.get(RQU.RQULLAVE).ok()) return Level::Benign;
    // The query has to run first, because the response tested after it is the one the query
    // leaves.
    if (core::runExport("PAVRQ:SLCRQURQUI", gxdata::kSelect) &&
        gxdata::GLOBALRESPONSE == gxdata::kCompleted) {
      // The parameter refers to the global itself, so this changes the range, and the display call
      // then shows it.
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
