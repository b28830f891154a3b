// WinAsignaRQU: where assignment starts ("Asignación de Requisiciones"). The user picks the form
// of assignment (GLO:TIPASIG, "Global" on every opening) and opens the working list (AsignaRQU)
// or the review (RevAssgRQU); each returns here.
#include <array>
#include <string>
#include <vector>

#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/core/frame.h"
#include "pavrq/core/window_spec.h"
#include "runtime/window/binding.h"

namespace pavrq {

namespace {

constexpr const char* kProcedureName = "pavrq:WinAsignaRQU";
constexpr const char* kTitle = "Asignación de Requisiciones";
constexpr const char* kGlobal = "Global";

struct WindowVars {};
using ControlSpec = core::ControlSpec<WindowVars>;
using Kind = core::SpecKind;

constexpr ControlSpec kWindow[] = {
    {Kind::DropList, "?GLO:TIPASIG", "Forma de Asignacion :", "", "Forma de Asignacion", "",
     [](WindowVars&) { return rt::Binding::of(GLO::TIPASIG); }},
    {Kind::Button, "?Button1", "Asignar", "", "", "", nullptr},
    {Kind::Button, "?Close", "Salir", "", "", "", nullptr},
    {Kind::Button, "?Button3", "Revisar", "", "", "", nullptr},
};
const std::vector<std::string> kForms{"Global", "Por Item"};

constexpr std::array kRestrictable{"?Button1", "?Close", "?Button3"};

using classlib::Level;

class WinAsignaRQUWindow : public core::Frame<classlib::WindowManager> {
 public:
  WinAsignaRQUWindow() : Frame(kProcedureName, kTitle) {
    WindowVars vars;
    for (const ControlSpec& spec : kWindow)
      core::addControl(window_, spec, vars, spec.kind == Kind::DropList ? kForms : kNoEntries);
    assign_ = window_.idOf("?Button1");
    review_ = window_.idOf("?Button3");
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level setup() override {
    GLO::TIPASIG = kGlobal;
    window_.display();
    return Frame::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == assign_ || control == review_) {
      update();
      core::callWithRequest(control == assign_ ? AsignaRQU : RevAssgRQU, gxdata::kNoRequest);
      window_.display();
      return Level::Notify;
    }
    return Frame::takeAccepted(control);
  }

 private:
  static inline const std::vector<std::string> kNoEntries;
  rt::ControlId assign_ = rt::kNoControl, review_ = rt::kNoControl;
};

}  // namespace

void WinAsignaRQU() {
  WinAsignaRQUWindow window;
  window.runProcedure();
}

}  // namespace pavrq
