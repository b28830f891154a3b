// What an event of the window protocol does to the window that waits: the same as the user's
// doing it in a window of the system (and the same as ScriptDisplay plays it), so that the
// browser and the scripts meet the procedures on equal terms.
#pragma once

#include <string>
#include <vector>

#include "host/protocol/protocol.h"
#include "runtime/window/event.h"
#include "runtime/window/window.h"

namespace host {

struct Applied {
  // The events for the procedure, in order. Typing first puts the value on the screen and
  // into the variable (rt::Window::accept); a value that does not parse gives no event.
  std::vector<rt::Event> events;
  std::string error;  // why nothing reached the procedure; "" when events did
};

// Plays a window event (not Answer or Stop, which answer a message box or a stop message).
// Refused: a control the window does not have, a hidden one, a disabled one (except for the
// mouse), a read-only field, a value that is no entry of a drop list, a row or column the list
// does not have, a key the window does not report, a timer the window does not run.
Applied applyToWindow(rt::Window& window, const Incoming& event);

}  // namespace host
