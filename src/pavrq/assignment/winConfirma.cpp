// winConfirma: the confirmation before an assignment is deleted ("Confirmacion"). "Aceptar"
// answers completed; "Cancelar" or closing the window answers cancelled.
#include <array>

#include "classlib/window_manager.h"
#include "gxdata/tables.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/core/frame.h"
#include "runtime/window/control.h"

namespace pavrq {

namespace {

constexpr const char* kProcedureName = "Pavrq:winConfirma";
constexpr const char* kTitle = "Confirmacion";

constexpr std::array kRestrictable{"?Button3", "?Cancel"};

using classlib::Level;

class WinConfirmaWindow : public core::Frame<classlib::WindowManager> {
 public:
  WinConfirmaWindow() : Frame(kProcedureName, kTitle) {
    accept_ = window_.add(rt::Control::button("?Button3", "Aceptar"));
    window_.add(rt::Control::button("?Cancel", "Cancelar"));
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == accept_) {
      update();
      close(classlib::response::kCompleted);
      return Level::Notify;
    }
    return Frame::takeAccepted(control);
  }

 private:
  rt::ControlId accept_ = rt::kNoControl;
};

}  // namespace

void winConfirma() {
  WinConfirmaWindow confirm;
  confirm.runProcedure();
}

}  // namespace pavrq
