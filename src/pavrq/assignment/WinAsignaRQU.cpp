// WinAsignaRQU: where assignment starts ("Asignación de Requisiciones"). The user picks the form
// of assignment (GLO:TIPASIG, "Global" on every opening) and opens the working list (AsignaRQU)
// or the review (RevAssgRQU); each returns here.
#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/core/declared_frame.h"
#include "runtime/window/binding.h"

namespace pavrq {

namespace {

// Empty because the one bound field is the global GLO:TIPASIG, so its binding ignores the
// argument.
struct Vars {};
using Kind = core::SpecKind;

constexpr const char* kAssign = "?Button1";
constexpr const char* kReview = "?Button3";
constexpr const char* kGlobal = "Global";

const core::Declaration<Vars> kWinAsignaRQU{
    .identity = {.exportName = "PAVRQ:WINASIGNARQU",
                 .procedureName = "pavrq:WinAsignaRQU",
                 .title = "Asignación de Requisiciones",
                 .run = WinAsignaRQU},
    .controls =
        {
            {Kind::DropList,
             "?GLO:TIPASIG",
             "Forma de Asignacion :",
             "",
             "Forma de Asignacion",
             "",
             [](Vars&) { return rt::Binding::of(GLO::TIPASIG); },
             0,
             {"Global", "Por Item"}},
            {Kind::Button, kAssign, "Asignar", "", "", "", {}, core::kRestricted},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, core::kRestricted},
            {Kind::Button, kReview, "Revisar", "", "", "", {}, core::kRestricted},
        },
};
// Built during static initialization, before anything calls the window, so the declaration above
// it in this file must come first.
const core::Registration kRegistered(kWinAsignaRQU);

using classlib::Level;

class WinAsignaRQUWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  // The base is constructed before the members, so window_ already exists when the two button ids
  // are looked up in it.
  WinAsignaRQUWindow()
      : Declared(kWinAsignaRQU, {}),
        assign_(checkedId(window_, kAssign)),
        review_(checkedId(window_, kReview)) {}

  // The reset comes before the display, so the list shows "Global" whatever an earlier opening
  // left in the global.
  Level setup() override {
    GLO::TIPASIG = kGlobal;
    window_.display();
    return Declared::setup();
  }

  // Both buttons share one path: update() runs first because the form of assignment travels in
  // GLO:TIPASIG, as the called procedures take no arguments. The window is displayed again once
  // they return and stays open. "Salir" has no branch here and goes to the base class.
  Level takeAccepted(rt::ControlId control) override {
    if (control == assign_ || control == review_) {
      update();
      core::callWithRequest(control == assign_ ? AsignaRQU : RevAssgRQU, gxdata::kNoRequest);
      window_.display();
      return Level::Notify;
    }
    return Declared::takeAccepted(control);
  }

 private:
  rt::ControlId assign_, review_;
};

}  // namespace

void WinAsignaRQU() {
  WinAsignaRQUWindow window;
  window.runProcedure();
}

}  // namespace pavrq
