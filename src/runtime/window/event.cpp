/*
 * Turns an event kind into the text of its enumerator, as a view of a string literal that stays
 * valid for the whole run.
 */
#include "runtime/window/event.h"

namespace rt {

std::string_view eventKindName(EventKind kind) {
  switch (kind) {
    case EventKind::None:
      return "None";
    case EventKind::OpenWindow:
      return "OpenWindow";
    case EventKind::CloseWindow:
      return "CloseWindow";
    case EventKind::Accepted:
      return "Accepted";
    case EventKind::Selected:
      return "Selected";
    case EventKind::NewSelection:
      return "NewSelection";
    case EventKind::BeforeAlertKey:
      return "BeforeAlertKey";
    case EventKind::AlertKey:
      return "AlertKey";
    case EventKind::MousePress:
      return "MousePress";
    case EventKind::MouseRelease:
      return "MouseRelease";
    case EventKind::MouseEnter:
      return "MouseEnter";
    case EventKind::MouseLeave:
      return "MouseLeave";
    case EventKind::MouseMove:
      return "MouseMove";
    case EventKind::Timer:
      return "Timer";
    case EventKind::TabChanged:
      return "TabChanged";
  }
  // The switch has no default and its cases return, so only a value outside the listed kinds, such
  // as one made by a cast, gets here.
  return "?";
}

}  // namespace rt
