// The events half of the window protocol: reading an event from JSON. Reading is strict: an
// event with a field it does not know is refused, so that a misspelt field in a script is an
// error instead of a silently different event.
#include <array>
#include <string>

#include "host/protocol/protocol.h"
#include "host/protocol/protocol_fields.h"

namespace host {

namespace {

using nlohmann::json;

struct KindName {
  IncomingKind kind;
  std::string_view name;
};
// Read in both directions: parseEvent looks up the kind by name, incomingKindName the name by
// kind. A kind without a row here could not be sent and would be named "?".
constexpr std::array<KindName, 13> kKinds{{
    {IncomingKind::Accept, "accept"},
    {IncomingKind::Check, "check"},
    {IncomingKind::Press, "press"},
    {IncomingKind::Focus, "focus"},
    {IncomingKind::Pick, "pick"},
    {IncomingKind::Tab, "tab"},
    {IncomingKind::Key, "key"},
    {IncomingKind::Mouse, "mouse"},
    {IncomingKind::Scroll, "scroll"},
    {IncomingKind::Close, "close"},
    {IncomingKind::Answer, "answer"},
    {IncomingKind::Stop, "stop"},
    {IncomingKind::Timer, "timer"},
}};

// Fills the mouse fields of the event. Problems are recorded in the Fields object rather than
// returned, so a half-filled event may be left behind; parseEvent discards it.
void readMouse(Fields& f, Incoming& e) {
  static constexpr std::array<std::pair<std::string_view, MouseAction>, 5> kActions{{
      {"down", MouseAction::Down},
      {"up", MouseAction::Up},
      {"enter", MouseAction::Enter},
      {"leave", MouseAction::Leave},
      {"move", MouseAction::Move},
  }};
  const auto action = f.text("action", true);
  if (!action) return;
  bool found = false;
  for (const auto& [name, value] : kActions) {
    if (name == *action) {
      e.mouse = value;
      found = true;
    }
  }
  if (!found)
    return f.fail("mouse action \"" + *action + "\" is not down, up, enter, leave or move");
  e.control = f.control();
  // An omitted row or column becomes 0. One of the wrong type does too, but the reader has then
  // recorded an error and the event is refused.
  e.row = f.integer("row", false).value_or(0);
  e.column = f.integer("column", false).value_or(0);
  if (f.flag("shift").value_or(false)) e.modifiers |= rt::kShiftKey;
  if (f.flag("ctrl").value_or(false)) e.modifiers |= rt::kCtrlKey;
  // Kept optional, so that a position that was not sent stays distinct from one at 0.
  e.x = f.integer("x", false);
  e.y = f.integer("y", false);
  // Returning before "zone" is read leaves that field unknown, so an "up" or "move" event that
  // carries one is refused by refuseUnknown.
  if (e.mouse != MouseAction::Down) return;  // only a press falls on a zone of its own
  if (const auto zone = f.text("zone", false)) {
    if (*zone == "header")
      e.zone = rt::Zone::Header;
    else if (*zone == "data")
      e.zone = rt::Zone::Data;
    else if (*zone == "resize")
      e.zone = rt::Zone::ResizeBorder;
    else
      f.fail("zone \"" + *zone + "\" is not header, data or resize");
  }
}

void readScroll(Fields& f, Incoming& e) {
  e.control = f.control();
  const auto to = f.text("to", true);
  if (!to) return;
  if (*to == "pageDown")
    e.scroll = ScrollTo::PageDown;
  else if (*to == "pageUp")
    e.scroll = ScrollTo::PageUp;
  else if (*to == "home")
    e.scroll = ScrollTo::Home;
  else if (*to == "end")
    e.scroll = ScrollTo::End;
  else
    f.fail("scroll to \"" + *to + "\" is not pageDown, pageUp, home or end");
}

void readBody(Fields& f, Incoming& e) {
  switch (e.kind) {
    case IncomingKind::Accept:
      e.control = f.control();
      if (auto v = f.text("value", true)) e.value = std::move(*v);
      return;
    case IncomingKind::Check:
      e.control = f.control();
      // Leaving out "checked" means ticking the box; clearing it needs an explicit false.
      e.checked = f.flag("checked").value_or(true);
      return;
    case IncomingKind::Press:
    case IncomingKind::Focus:
    case IncomingKind::Tab:
      e.control = f.control();
      return;
    case IncomingKind::Pick:
      e.control = f.control();
      if (auto row = f.integer("row", true)) e.row = *row;
      return;
    case IncomingKind::Key:
      if (auto key = f.integer("key", true)) e.key = *key;
      // The integer reader lets zero and negative numbers through, so they are stopped here:
      // {"event": "key", "key": 0} gives "key 0 is not a key code".
      if (f.ok() && e.key <= 0) f.fail("key " + std::to_string(e.key) + " is not a key code");
      return;
    case IncomingKind::Mouse:
      return readMouse(f, e);
    case IncomingKind::Scroll:
      return readScroll(f, e);
    case IncomingKind::Answer:
      if (auto name = f.text("button", true)) {
        e.button = rt::buttonFromName(*name);
        // None doubles as the sign of an unrecognised name, so an answer that gets through always
        // holds a real button.
        if (e.button == rt::Button::None) f.fail("\"" + *name + "\" is not a message box button");
      }
      return;
    case IncomingKind::Stop:
      if (auto answer = f.text("answer", true)) {
        if (*answer == "goOn")
          e.stop = rt::StopAnswer::GoOn;
        else if (*answer == "end")
          e.stop = rt::StopAnswer::End;
        else
          f.fail("a stop message is answered \"goOn\" or \"end\", not \"" + *answer + "\"");
      }
      return;
    case IncomingKind::Close:
    case IncomingKind::Timer:
      // These two take no fields of their own, so a "control" sent with them is refused as
      // unknown.
      return;
  }
}

}  // namespace

std::string_view incomingKindName(IncomingKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

int scrollKey(ScrollTo to) {
  switch (to) {
    case ScrollTo::PageDown:
      return kPageDownKey;
    case ScrollTo::PageUp:
      return kPageUpKey;
    case ScrollTo::Home:
      return kHomeKey;
    case ScrollTo::End:
      return kEndKey;
  }
  // Reached only by a value outside the enumeration, since each named one returns above.
  return kPageDownKey;
}

std::string ControlRef::describe() const {
  return byId() ? "id " + std::to_string(id) : use;
}

// Works in stages: the name picks the kind, the kind decides which fields are read, and whatever
// was not read is refused. The first problem found becomes the error, and no partly read event is
// returned.
std::optional<Incoming> parseEvent(const json& j, std::string& error) {
  if (!j.is_object()) {
    error = "an event is a JSON object";
    return std::nullopt;
  }
  const auto name = j.find("event");
  if (name == j.end() || !name->is_string()) {
    error = "an event needs \"event\", its name";
    return std::nullopt;
  }
  Incoming e;
  const std::string kind = name->get<std::string>();
  bool known = false;
  for (const KindName& k : kKinds) {
    if (k.name == kind) {
      e.kind = k.kind;
      known = true;
    }
  }
  if (!known) {
    error = "unknown event \"" + kind + "\"";
    return std::nullopt;
  }
  // The second argument words the messages: a press without its control gives "a press event needs
  // "control"". The reader keeps a reference to j, which outlives it here.
  Fields f(j, kind + " event");
  // Called for its side effect: it marks "event" as read. Without it refuseUnknown would reject
  // every event for its own name.
  f.has("event");
  // Read before the body because any kind may carry it. It is only stored here; applyToWindow does
  // not compare it with the window it is given.
  e.window = f.integer("window", false);
  readBody(f, e);
  // Runs after every reader, because a field counts as known only once it has been asked for.
  // After an error it is skipped: the readers may have returned early, leaving valid fields
  // unread.
  if (f.ok()) f.refuseUnknown();
  if (!f.ok()) {
    error = f.error();
    return std::nullopt;
  }
  return e;
}

}  // namespace host
