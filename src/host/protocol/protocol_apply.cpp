/*
 * Turns one parsed protocol event into changes on the window plus the events the procedure is to
 * receive. applyToWindow first settles what concerns no particular control, then resolves the
 * control, tests that it can be reached and passes it to onControl, which branches by kind and
 * leaves typing and mouse work to helpers. The window is updated before the events are returned,
 * so a procedure handling them finds focus, highlight and tab already in place. Each path returns
 * either events in delivery order or an error text with no events.
 */
#include "host/protocol/protocol_apply.h"

#include "runtime/picture.h"
#include "runtime/window/control.h"
#include "runtime/window/keys.h"

namespace host {

namespace {

Applied refused(std::string why) {
  Applied a;
  a.error = std::move(why);
  return a;
}

Applied one(rt::Event e) {
  Applied a;
  a.events.push_back(e);
  return a;
}

rt::Event keyEvent(rt::EventKind kind, int key, rt::ControlId control) {
  return rt::Event::alertKey(kind, key, control);
}

// How refusals name a control: its use label, or its handle when it has none.
std::string label(const rt::Control& c) {
  return c.use.empty() ? "control " + std::to_string(c.id) : c.use;
}

// The handle wins when both it and a label are set. The result can be null, which applyToWindow
// tests before using it.
rt::Control* resolve(rt::Window& w, const ControlRef& ref) {
  return ref.byId() ? w.get(ref.id) : w.find(ref.use);
}

// Typing into a field or ticking a box: the screen shows the value, then the field is
// accepted as the user leaving it would.
Applied typeAndAccept(rt::Window& w, rt::Control& c, std::string screen, std::string_view typed) {
  // accept is given only the id, so the text has to stand in c.screen before the call. Focus and
  // screen text have therefore already changed when a value is refused.
  w.select(c.id);
  c.screen = std::move(screen);
  if (!w.accept(c.id)) {
    // The Spanish hint after ": " says what the field expects; the front end shows it.
    const std::string hint = rt::refusalHint(c.screen, c.picture);
    // The message quotes what the sender gave, not what was put on the screen: for a drop entry
    // shown as "Open" with value "1", it says "Open".
    return refused(label(c) + " does not take \"" + std::string(typed) + "\" (" + c.picture + ")" +
                   (hint.empty() ? "" : ": " + hint));
  }
  return one(rt::Event::of(rt::EventKind::Accepted, c.id));
}

Applied accept(rt::Window& w, rt::Control& c, const Incoming& e) {
  // A check box is turned away here because its Check event chooses between trueValue and
  // falseValue itself; free text would bypass that choice.
  if (!c.isInput() || c.kind == rt::ControlKind::Check)
    return refused(label(c) + " is a " + std::string(rt::controlKindName(c.kind)) +
                   ", not a field to type into");
  if (c.readOnly) return refused(label(c) + " is read-only");
  std::string screen = e.value;
  if (c.kind == rt::ControlKind::DropList) {
    // The browser may send the entry the user sees or the value behind it.
    if (const rt::DropEntry* d = c.entryWithText(e.value)) {
      screen = d->value;
    } else if (!c.entryWithValue(e.value) && !c.editable) {
      return refused("\"" + e.value + "\" is not an entry of " + label(c));
    }
  }
  return typeAndAccept(w, c, std::move(screen), e.value);
}

// Handles pointer events for lists and regions. The row, column and zone checks apply to lists
// only; a region's event carries the sender's row and column unchanged, with Zone::None.
Applied mouse(rt::Window& w, rt::Control& c, const Incoming& e) {
  const bool isList = c.kind == rt::ControlKind::List;
  if (!isList && c.kind != rt::ControlKind::Region)
    return refused(label(c) + " is a " + std::string(rt::controlKindName(c.kind)) +
                   ": mouse events go to lists and regions");
  rt::Zone zone = rt::Zone::None;
  if (isList) {
    const int rows = static_cast<int>(c.list.rows.size());
    // Row 0 is the header, so a list showing 3 rows takes 0 to 3 and refuses 4. An empty list
    // still takes row 0.
    if (e.row < 0 || e.row > rows)
      return refused(label(c) + " shows " + std::to_string(rows) + " rows, no row " +
                     std::to_string(e.row));
    // Column 0 passes without a lookup: it is also what the reader fills in when the sender names
    // no column.
    if (e.column != 0 && !c.list.hasColumn(e.column))
      return refused(label(c) + " has no column " + std::to_string(e.column));
    zone = e.row == 0 ? rt::Zone::Header : rt::Zone::Data;
    // An explicit zone replaces the one derived from the row only for a press; the other actions
    // keep header or data.
    if (e.mouse == MouseAction::Down && e.zone) zone = *e.zone;
  }
  // Builds each event from the same pointer data, so those belonging to one click agree on row,
  // column, zone and position. A position that was not sent becomes 0.
  auto event = [&](rt::EventKind kind, int key) {
    rt::Event ev = rt::Event::of(kind, c.id);
    ev.key = key;
    ev.row = e.row;
    ev.column = e.column;
    ev.zone = zone;
    ev.x = e.x.value_or(0);
    ev.y = e.y.value_or(0);
    return ev;
  };
  switch (e.mouse) {
    case MouseAction::Up:
      return one(event(rt::EventKind::MouseRelease, 0));
    case MouseAction::Enter:
      return one(event(rt::EventKind::MouseEnter, 0));
    case MouseAction::Leave:
      return one(event(rt::EventKind::MouseLeave, 0));
    case MouseAction::Move:
      return one(event(rt::EventKind::MouseMove, 0));
    case MouseAction::Down:
      break;
  }
  if (isList) {
    // Only a press gets this far, as the other actions returned above. The pressed cell is stored
    // before the events go out, so the list already holds it when the procedure handles them.
    c.list.pressedRow = e.row;
    c.list.pressedColumn = e.column;
    c.list.pressedZone = zone;
  }
  // The modifiers are part of the key code, so a click with Shift is looked up as a different key
  // from a plain one and can be alerted separately.
  const int key = rt::kMouseLeft + e.modifiers;
  w.select(c.id);
  // An alerted click is reported as a key first; a plain one on a list row moves the
  // highlight. The press itself is reported in any case.
  Applied a;
  if (w.reports(key, c.id)) {
    a.events.push_back(event(rt::EventKind::BeforeAlertKey, key));
    a.events.push_back(event(rt::EventKind::AlertKey, key));
  } else if (isList && e.row > 0) {
    c.list.selected = e.row;
    rt::Event moved = event(rt::EventKind::NewSelection, 0);
    // The helper copied the clicked column, but a change of highlight concerns the row alone.
    moved.column = 0;
    a.events.push_back(moved);
  }
  a.events.push_back(event(rt::EventKind::MousePress, key));
  return a;
}

Applied onControl(rt::Window& w, rt::Control& c, const Incoming& e) {
  switch (e.kind) {
    case IncomingKind::Accept:
      return accept(w, c, e);
    case IncomingKind::Check:
      if (c.kind != rt::ControlKind::Check) return refused(label(c) + " is not a check box");
      if (c.readOnly) return refused(label(c) + " is read-only");
      // The value goes through the same path as typed text; the last argument only words a
      // refusal.
      return typeAndAccept(w, c, e.checked ? c.trueValue : c.falseValue,
                           e.checked ? "checked" : "unchecked");
    case IncomingKind::Press:
      if (c.kind != rt::ControlKind::Button) return refused(label(c) + " is not a button");
      w.select(c.id);
      return one(rt::Event::of(rt::EventKind::Accepted, c.id));
    case IncomingKind::Focus:
      if (!c.takesFocus()) return refused(label(c) + " cannot take the focus");
      w.select(c.id);
      return one(rt::Event::of(rt::EventKind::Selected, c.id));
    case IncomingKind::Pick: {
      if (c.kind != rt::ControlKind::List) return refused(label(c) + " is not a list");
      const int count = static_cast<int>(c.list.rows.size());
      // Unlike a mouse press, a pick cannot name the header: with 3 rows, 1 to 3 are valid and 0
      // is refused. An empty list refuses every row.
      if (e.row < 1 || e.row > count)
        return refused(label(c) + " shows " + std::to_string(count) + " rows, no row " +
                       std::to_string(e.row));
      c.list.selected = e.row;
      w.select(c.id);
      rt::Event moved = rt::Event::of(rt::EventKind::NewSelection, c.id);
      moved.row = e.row;
      return one(moved);
    }
    case IncomingKind::Tab:
      if (!w.selectTab(c.id)) return refused(label(c) + " is not a tab of a sheet");
      // The event is addressed to the tab's parent, not to the tab that was named. selectTab has
      // already made the switch by then.
      return one(rt::Event::of(rt::EventKind::TabChanged, c.parent));
    case IncomingKind::Mouse:
      return mouse(w, c, e);
    case IncomingKind::Scroll: {
      if (c.kind != rt::ControlKind::List) return refused(label(c) + " is not a list");
      const int key = scrollKey(e.scroll);
      // Paging is left to the procedure: the list's rows and highlight are not touched here, so a
      // list whose window does not report the key has nothing to answer it and is refused.
      if (!w.reports(key, c.id)) return refused(label(c) + " does not page");
      w.select(c.id);
      Applied a;
      a.events.push_back(keyEvent(rt::EventKind::BeforeAlertKey, key, c.id));
      a.events.push_back(keyEvent(rt::EventKind::AlertKey, key, c.id));
      return a;
    }
    // The remaining kinds name no control and are dealt with in applyToWindow before it calls
    // onControl.
    default:
      return refused("not an event for a control");
  }
}

}  // namespace

Applied applyToWindow(rt::Window& w, const Incoming& e) {
  switch (e.kind) {
    case IncomingKind::Answer:
      return refused("no message box is shown: the window waits for input");
    case IncomingKind::Stop:
      return refused("no stop message is shown: the window waits for input");
    case IncomingKind::Close:
      return one(rt::Event::of(rt::EventKind::CloseWindow));
    case IncomingKind::Timer:
      if (w.timer() <= 0) return refused("the window has no timer");
      return one(rt::Event::of(rt::EventKind::Timer));
    case IncomingKind::Key: {
      // A key event carries no control of its own, so both the test and the events use whichever
      // control has the focus now.
      if (!w.reports(e.key, w.focus()))
        return refused("key " + std::to_string(e.key) + " is not an alert key here");
      Applied a;
      a.events.push_back(keyEvent(rt::EventKind::BeforeAlertKey, e.key, w.focus()));
      a.events.push_back(keyEvent(rt::EventKind::AlertKey, e.key, w.focus()));
      return a;
    }
    default:
      break;
  }
  rt::Control* c = resolve(w, e.control);
  if (!c) return refused("no control " + e.control.describe());
  // The user reaches only what is shown; everything but the mouse also wants it enabled.
  if (!w.shown(c->id)) return refused(label(*c) + " is hidden");
  if (e.kind != IncomingKind::Mouse && !w.usable(c->id)) return refused(label(*c) + " is disabled");
  return onControl(w, *c, e);
}

}  // namespace host
