// The small form the protocol's tests drive: two fields, OK asks to confirm and saves, Cancel or
// closing leaves.
#pragma once

#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "runtime/window/window.h"

namespace demoform {

// Owned by the caller and bound to the form's fields; saved tells the caller afterwards whether
// the user confirmed.
struct Record {
  rt::Text<10> usuario = "E000";
  double cantidad = 0;
  bool saved = false;
};

inline void FrmDemo(Record& r) {
  using rt::Control;
  rt::Window w("Registro de Requisición");
  // The bindings refer to the caller's record, which must outlive the form.
  w.add(Control::entry("?RQU:USUARIO", "@s10", rt::Binding::of(r.usuario)));
  w.add(Control::entry("?RQUI:Q_SOLICITADA", "@n10.2", rt::Binding::of(r.cantidad)));
  const rt::ControlId ok = w.add(Control::button("?OK", "Aceptar"));
  const rt::ControlId cancel = w.add(Control::button("?Cancel", "Cancelar"));
  while (!w.closed()) {
    const rt::Event e = rt::display().nextEvent(w);
    if (e.kind == rt::EventKind::Accepted && e.control == ok) {
      // Any answer but Yes changes nothing here: the window stays open and the loop waits for the
      // next event.
      if (rt::message("Grabar ?|Se guardan los cambios", "Confirmar", rt::Icon::Question,
                      rt::Button::Yes | rt::Button::No) == rt::Button::Yes) {
        r.saved = true;
        w.close(1);
      }
    } else if ((e.kind == rt::EventKind::Accepted && e.control == cancel) ||
               e.kind == rt::EventKind::CloseWindow) {
      // Cancel and closing the window end alike, without touching saved.
      w.close(2);
    }
  }
}

}  // namespace demoform
