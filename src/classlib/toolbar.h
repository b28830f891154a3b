// The standard toolbar: buttons for what most windows of the application do (insert, change,
// delete, select, help, and moving through a list: first, page up, previous, next, page down,
// last). The module keeps one Toolbar, which only describes the buttons; a window that shows it
// gets its own buttons ("?Toolbar:Insert" ...) and a component that hands each press to the
// window's target: a browse list, or the manager itself, implementing ToolbarTarget.
//
// Before each wait a button is enabled when the target can do what it asks now, and disabled
// otherwise (also when there is no target), so the user never presses a button that does
// nothing. A press the target handles is Notify; the window sees nothing more of it.
#pragma once

#include <string>
#include <vector>

#include "classlib/component.h"
#include "runtime/window/control_id.h"

namespace classlib {

class WindowManager;

enum class ToolButton {
  Insert,
  Change,
  Delete,
  Select,
  Help,
  First,
  PageUp,
  Previous,
  Next,
  PageDown,
  Last,
};

class ToolbarTarget {
 public:
  virtual ~ToolbarTarget() = default;
  // Whether the target can do what the button asks now.
  virtual bool canDo(ToolButton button) const = 0;
  virtual Level takeToolButton(ToolButton button) = 0;
};

struct ToolButtonInfo {
  ToolButton button;
  std::string use;   // "?Toolbar:Insert"
  std::string text;  // "Insertar"
  std::string tip;
};

// The toolbar's buttons in one window.
class ToolbarButtons : public Component {
 public:
  ToolbarButtons(WindowManager& manager, const std::vector<ToolButtonInfo>& buttons);

  void setTarget(ToolbarTarget* target) { target_ = target; }
  ToolbarTarget* target() const { return target_; }
  // The control of a button; kNoControl when the toolbar has no such button.
  rt::ControlId control(ToolButton button) const;

  void open() override { ask(); }
  void ask() override;
  Level takeEvent(const rt::Event& e) override;

 private:
  WindowManager& manager_;
  ToolbarTarget* target_ = nullptr;
  std::vector<std::pair<ToolButton, rt::ControlId>> controls_;
};

class Toolbar {
 public:
  // The standard buttons.
  Toolbar();
  const std::vector<ToolButtonInfo>& buttons() const { return buttons_; }

  // Adds the buttons to the manager's window (at the end of its controls) with a component
  // the manager keeps, and answers that component.
  ToolbarButtons& show(WindowManager& manager, ToolbarTarget* target = nullptr) const;

 private:
  std::vector<ToolButtonInfo> buttons_;
};

}  // namespace classlib
