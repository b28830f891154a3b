// winConfirma: the confirmation before an assignment is deleted ("Confirmacion"). "Aceptar"
// answers completed; "Cancelar" or closing the window answers cancelled.
#include "classlib/window_manager.h"
#include "pavrq/assignment/assignment_windows.h"
#include "pavrq/core/declared_frame.h"

namespace pavrq {

namespace {

// Empty because the window has two buttons and no bound field.
struct Vars {};
using Kind = core::SpecKind;

constexpr const char* kAccept = "?Button3";

const core::Declaration<Vars> kWinConfirma{
    .identity = {.exportName = "PAVRQ:WINCONFIRMA",
                 .procedureName = "Pavrq:winConfirma",
                 .title = "Confirmacion",
                 .run = winConfirma},
    .controls =
        {
            {Kind::Button, kAccept, "Aceptar", "", "", "", {}, core::kRestricted},
            {Kind::Button, "?Cancel", "Cancelar", "", "", "", {}, core::kRestricted},
        },
};
const core::Registration kRegistered(kWinConfirma);

using classlib::Level;

class WinConfirmaWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  // The id is looked up after the base is built, since window_ belongs to the base.
  WinConfirmaWindow() : Declared(kWinConfirma, {}), accept_(checkedId(window_, kAccept)) {}

  // Only "Aceptar" is handled here, and it is the one place in this class that answers completed.
  // Other controls, "Cancelar" included, go to the base class, so a new button that should also
  // confirm needs its own branch.
  Level takeAccepted(rt::ControlId control) override {
    if (control == accept_) {
      update();
      close(classlib::response::kCompleted);
      return Level::Notify;
    }
    return Declared::takeAccepted(control);
  }

 private:
  rt::ControlId accept_;
};

}  // namespace

// The answer does not come back as a return value: the caller has to read it from GLOBALRESPONSE
// after the call.
void winConfirma() {
  WinConfirmaWindow confirm;
  confirm.runProcedure();
}

}  // namespace pavrq
