/*
 * Puts a row of buttons in a window and routes their presses to a target. Toolbar holds the
 * descriptions, and show() builds from them a ToolbarButtons that the window's manager then owns.
 * That component keeps the control id of each button, sets the enabled states from the target in
 * ask(), and matches accepted events against the same ids in takeEvent().
 */
#include "classlib/toolbar.h"

#include <memory>

#include "classlib/window_manager.h"

namespace classlib {

ToolbarButtons::ToolbarButtons(WindowManager& manager, const std::vector<ToolButtonInfo>& buttons)
    : manager_(manager) {
  rt::Window& w = manager_.window();
  for (const ToolButtonInfo& b : buttons) {
    rt::Control c = rt::Control::button(b.use, b.text);
    c.tip = b.tip;
    // Starts disabled; ask() enables it once a target says it can do the action.
    c.enabled = false;
    controls_.emplace_back(b.button, w.add(std::move(c)));
  }
}

rt::ControlId ToolbarButtons::control(ToolButton button) const {
  for (const auto& [b, id] : controls_)
    if (b == button) return id;
  return rt::kNoControl;
}

void ToolbarButtons::ask() {
  rt::Window& w = manager_.window();
  // Without a target the test stops at the null pointer, and the button is disabled.
  for (const auto& [b, id] : controls_) w.at(id).enabled = target_ && target_->canDo(b);
}

Level ToolbarButtons::takeEvent(const rt::Event& e) {
  if (e.kind != rt::EventKind::Accepted) return Level::Benign;
  for (const auto& [b, id] : controls_) {
    if (id != e.control) continue;
    // The target's state may have changed since the last ask(), so it is asked again before
    // acting.
    if (!target_ || !target_->canDo(b)) return Level::Notify;
    const Level l = target_->takeToolButton(b);
    // Fatal passes through; other results become Notify, so a Benign from the target still counts
    // as handled.
    return l == Level::Fatal ? Level::Fatal : Level::Notify;
  }
  return Level::Benign;
}

Toolbar::Toolbar()
    : buttons_{
          {ToolButton::Insert, "?Toolbar:Insert", "Insertar", "Insertar un registro"},
          {ToolButton::Change, "?Toolbar:Change", "Cambiar", "Cambiar el registro"},
          {ToolButton::Delete, "?Toolbar:Delete", "Borrar", "Borrar el registro"},
          {ToolButton::Select, "?Toolbar:Select", "Seleccionar", "Seleccionar el registro"},
          {ToolButton::Help, "?Toolbar:Help", "Ayuda", "Ayuda"},
          {ToolButton::First, "?Toolbar:Top", "Primero", "Ir al primer registro"},
          {ToolButton::PageUp, "?Toolbar:PageUp", "Página anterior", "Ir a la página anterior"},
          {ToolButton::Previous, "?Toolbar:Up", "Anterior", "Ir al registro anterior"},
          {ToolButton::Next, "?Toolbar:Down", "Siguiente", "Ir al registro siguiente"},
          {ToolButton::PageDown, "?Toolbar:PageDown", "Página siguiente",
           "Ir a la página siguiente"},
          {ToolButton::Last, "?Toolbar:Bottom", "Último", "Ir al último registro"},
      } {}

ToolbarButtons& Toolbar::show(WindowManager& manager, ToolbarTarget* target) const {
  auto buttons = std::make_unique<ToolbarButtons>(manager, buttons_);
  buttons->setTarget(target);
  // The manager takes ownership, so the reference returned is valid only while it keeps the
  // component.
  return static_cast<ToolbarButtons&>(manager.adopt(std::move(buttons)));
}

}  // namespace classlib
