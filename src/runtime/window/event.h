// What a window's accept loop receives: one event per wait. Events are plain values; the control
// they concern is a ControlId of the window that received them.
#pragma once

#include <string_view>

#include "runtime/window/control_id.h"

namespace rt {

enum class EventKind {
  None,
  OpenWindow,      // sent once, the first time the window waits
  CloseWindow,     // the user (or the procedure, by posting it) asks the window to close
  Accepted,        // a field was accepted (its screen value is already in its variable) or a
                   // button was pressed
  Selected,        // a control got the focus
  NewSelection,    // a list's highlight moved (row = the new selected row)
  BeforeAlertKey,  // an alerted key is about to be reported; AlertKey follows
  AlertKey,        // an alerted key (key = its code)
  MousePress,      // mouse events on lists and regions: row 0 = the header band
  MouseRelease,
  MouseEnter,
  MouseLeave,
  MouseMove,
  Timer,       // the window's timer interval elapsed
  TabChanged,  // a sheet shows another tab (control = the sheet)
};

// Where a mouse event fell on a list.
enum class Zone { None, Header, Data, ResizeBorder };

struct Event {
  EventKind kind = EventKind::None;
  ControlId control = kNoControl;
  int key = 0;     // alert keys; mouse events carry the key code of the click (1, 257, 513)
  int row = 0;     // lists: 1-based row; 0 = the header band
  int column = 0;  // lists: 1-based column in display order
  Zone zone = Zone::None;
  int x = 0, y = 0;  // pointer position, in the window's layout units, when the source knows it

  static Event of(EventKind kind, ControlId control = kNoControl) {
    Event e;
    e.kind = kind;
    e.control = control;
    return e;
  }
  static Event alertKey(EventKind kind, int key, ControlId control) {
    Event e = of(kind, control);
    e.key = key;
    return e;
  }
};

std::string_view eventKindName(EventKind kind);

}  // namespace rt
