// Events of the window protocol as script steps, so that `pavrq play` plays what a browser
// would send.
#include "host/protocol/protocol.h"

namespace host {

namespace {

// Fills in only the kind and the control; callers add the text, flag, row or key that their event
// needs, and the other fields keep their defaults.
rt::Step stepOf(rt::StepKind kind, std::string control = "") {
  rt::Step s;
  s.kind = kind;
  s.control = std::move(control);
  return s;
}

rt::StepKind mouseStep(MouseAction action) {
  switch (action) {
    case MouseAction::Down:
      return rt::StepKind::MouseDown;
    case MouseAction::Up:
      return rt::StepKind::MouseUp;
    case MouseAction::Enter:
      return rt::StepKind::MouseEnter;
    case MouseAction::Leave:
      return rt::StepKind::MouseLeave;
    case MouseAction::Move:
      return rt::StepKind::MouseMove;
  }
  // Reached only by a value that no case lists; it keeps the function from ending without a
  // result.
  return rt::StepKind::MouseDown;
}

}  // namespace

// Refuses what a script cannot express before building anything, and sets `error` only when it
// answers nullopt. An event becomes one step, except Scroll, which becomes two.
std::optional<std::vector<rt::Step>> stepsOf(const Incoming& e, std::string& error) {
  // A script names its controls: handles depend on how the window was built.
  if (e.control.byId()) {
    error = "a script names a control by its use label, not by its id";
    return std::nullopt;
  }
  if (e.window) {
    error = "a script plays every event on the window that waits: \"window\" is for the browser";
    return std::nullopt;
  }
  if (e.x || e.y) {
    error = "a script does not play pointer positions: \"x\" and \"y\" are for the browser";
    return std::nullopt;
  }
  const std::string& use = e.control.use;
  std::vector<rt::Step> steps;
  switch (e.kind) {
    case IncomingKind::Accept:
      steps.push_back(stepOf(rt::StepKind::Type, use));
      // back() is the step pushed on the line above; the cases below fill in their extra fields
      // the same way.
      steps.back().text = e.value;
      break;
    case IncomingKind::Check:
      steps.push_back(stepOf(rt::StepKind::Check, use));
      steps.back().flag = e.checked;
      break;
    case IncomingKind::Press:
      steps.push_back(stepOf(rt::StepKind::Press, use));
      break;
    case IncomingKind::Focus:
      steps.push_back(stepOf(rt::StepKind::Focus, use));
      break;
    case IncomingKind::Pick:
      steps.push_back(stepOf(rt::StepKind::PickRow, use));
      steps.back().row = e.row;
      break;
    case IncomingKind::Tab:
      steps.push_back(stepOf(rt::StepKind::SelectTab, use));
      break;
    case IncomingKind::Key:
      steps.push_back(stepOf(rt::StepKind::AlertKey));
      steps.back().key = e.key;
      break;
    // The braces give `s` a scope of its own; without them the later case labels would jump past
    // its initialization, which C++ does not allow.
    case IncomingKind::Mouse: {
      rt::Step s = stepOf(mouseStep(e.mouse), use);
      s.row = e.row;
      s.column = e.column;
      s.mod = static_cast<rt::Mod>(e.modifiers);
      // An event without a zone plays as Zone::None.
      s.zone = e.zone.value_or(rt::Zone::None);
      steps.push_back(std::move(s));
      break;
    }
    case IncomingKind::Scroll:
      // A script presses keys on the focused control, so the list takes the focus first.
      steps.push_back(stepOf(rt::StepKind::Focus, use));
      steps.push_back(stepOf(rt::StepKind::AlertKey));
      // The event holds a scroll action, the step a key code; scrollKey turns one into the other.
      // The control's label is only in the Focus step, so the two steps must stay together and in
      // this order.
      steps.back().key = scrollKey(e.scroll);
      break;
    case IncomingKind::Close:
      // Closing, answering, stopping and the timer name no control: their steps act on the window
      // that waits.
      steps.push_back(stepOf(rt::StepKind::CloseWindow));
      break;
    case IncomingKind::Answer:
      steps.push_back(stepOf(rt::StepKind::Answer));
      steps.back().button = e.button;
      break;
    case IncomingKind::Stop:
      // Any stop answer other than End plays as GoOn.
      steps.push_back(
          stepOf(e.stop == rt::StopAnswer::End ? rt::StepKind::End : rt::StepKind::GoOn));
      break;
    case IncomingKind::Timer:
      steps.push_back(stepOf(rt::StepKind::Tick));
      break;
  }
  return steps;
}

}  // namespace host
