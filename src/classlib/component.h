// A part of a window that takes events alongside the window manager: a browse list, a list's
// header sort, a toolbar. The window manager offers each event to its components in the order
// they were added, before its own handling; the first that answers Notify has handled it.
#pragma once

#include "classlib/level.h"
#include "runtime/window/event.h"

namespace classlib {

class Component {
 public:
  virtual ~Component() = default;
  // Called once the window is open, before the first event.
  virtual void open() {}
  // Called just before each wait for the user, after the manager's ask().
  virtual void ask() {}
  virtual Level takeEvent(const rt::Event&) { return Level::Benign; }
  // Re-reads what the component shows; `force` re-reads even when nothing seems to have changed.
  virtual void reset(bool /*force*/) {}
  // Takes what the user typed into the record buffers.
  virtual void update() {}
  // The window closes.
  virtual void kill() {}
};

}  // namespace classlib
