// The window protocol: how a window and its session look from outside (state out, as JSON) and
// what the user does to them (events in, as JSON). The browser front end speaks it over HTTP;
// `pavrq play` reads the same events, plus expectations, from a file of JSON lines.
//
// Every text in the state is data: a front end sets it as text, never as markup. A file the
// procedure opens appears only as an opaque token; no path ever goes to or comes from outside.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window/control_id.h"
#include "runtime/window/event.h"
#include "runtime/window/keys.h"
#include "runtime/window/message_box.h"
#include "runtime/window/script_step.h"
#include "runtime/window/window.h"

namespace host {

// ---- State out -------------------------------------------------------------------------------

// One window: title, focus, timer, alerted keys and every live control in window order.
nlohmann::json windowState(const rt::Window& window);
// What a script sees at a moment: the window's state (none when no window is open), with
// "message" or "stop" when one is shown (as in the session state).
nlohmann::json momentState(const rt::Moment& at);

// A file offered to the user: the token the server serves it under, its name (no folder) and
// its media type.
struct OfferedFile {
  std::string token;
  std::string name;
  std::string mime;
};

// What one procedure thread shows. Pointers are borrowed for the call.
struct SessionView {
  struct OpenWindow {
    int serial = 0;  // numbers the windows of the thread from 1 in the order they opened
    const rt::Window* window = nullptr;
  };
  std::vector<OpenWindow> windows;  // innermost last
  int waiting = 0;                  // serial of the window that waits for an event; 0 = none
  const rt::MessageBox* message = nullptr;  // the message box waiting for an answer
  const std::string* stop = nullptr;        // the stop message waiting for an answer
  std::string clipboard;
  std::vector<OfferedFile> files;  // in the order offered
  bool busy = false;               // the procedure is working, not waiting
  bool ended = false;              // the procedure returned
  std::string failure;             // why it ended abnormally, when it did
  uint64_t version = 0;            // grows with every state published
};

nlohmann::json sessionState(const SessionView& view);
// The same as JSON text. `windows` is the array of the windows' texts when they are written
// already ("[{...},{...}]", see state_text.h); empty: they are written here from view.windows.
std::string sessionText(const SessionView& view, std::string_view windows = {});

// JSON text for the wire. Texts that are not valid UTF-8 get U+FFFD instead of failing.
std::string wireText(const nlohmann::json& json);

// ---- Events in -------------------------------------------------------------------------------

enum class IncomingKind {
  Accept,  // control, value: type the value and accept the field
  Check,   // control, checked
  Press,   // control: a button
  Focus,   // control
  Pick,    // control, row: highlight a list row
  Tab,     // control: show a tab
  Key,     // key: a key the window reports, pressed on the focused control
  Mouse,   // mouse, control, row, column, modifiers, zone
  Scroll,  // control, scroll: a list pages
  Close,   // close the window that waits (Esc)
  Answer,  // button: answer the message box
  Stop,    // stop: answer the stop message
  Timer,   // the window's timer elapsed
};

enum class MouseAction { Down, Up, Enter, Leave, Move };
enum class ScrollTo { PageDown, PageUp, Home, End };

// A list pages by the keys its browse reports on it: scrolling is one of these pressed on the
// list.
constexpr int kPageUpKey = 33;
constexpr int kPageDownKey = 34;
constexpr int kEndKey = 35;
constexpr int kHomeKey = 36;
int scrollKey(ScrollTo to);

// A control named by its handle (the "id" of the state) or by its use label.
struct ControlRef {
  rt::ControlId id = rt::kNoControl;
  std::string use;
  bool byId() const { return id != rt::kNoControl; }
  std::string describe() const;  // "?OK" or "id 7"
};

struct Incoming {
  IncomingKind kind = IncomingKind::Close;
  ControlRef control;
  std::string value;    // Accept
  bool checked = true;  // Check
  int row = 0;          // Pick, Mouse
  int column = 0;       // Mouse
  int key = 0;          // Key
  MouseAction mouse = MouseAction::Down;
  int modifiers = 0;             // rt::kShiftKey and/or rt::kCtrlKey
  std::optional<rt::Zone> zone;  // Mouse down; none = the header for row 0, else the data
  std::optional<int> x, y;       // Mouse: pointer position in layout units, when known
  ScrollTo scroll = ScrollTo::PageDown;
  rt::Button button = rt::Button::None;        // Answer
  rt::StopAnswer stop = rt::StopAnswer::GoOn;  // Stop
  std::optional<int> window;  // the serial of the window the event is meant for, when given
};

std::string_view incomingKindName(IncomingKind kind);

// Reads one event. Unknown events, unknown or missing fields and fields of the wrong type are
// refused: nullopt, with `error` saying what is wrong.
std::optional<Incoming> parseEvent(const nlohmann::json& json, std::string& error);

// The script steps that play an event (scroll: focus the list, then its paging key). Events
// that only the browser can send (a control by handle, a pointer position) are refused.
std::optional<std::vector<rt::Step>> stepsOf(const Incoming& event, std::string& error);

// ---- Answers to an event ---------------------------------------------------------------------

struct Reply {
  bool delivered = false;  // the event reached the procedure
  std::string error;       // why not, when it did not
  bool timedOut = false;   // the procedure was still working when the answer was due
  // The session state after the event as JSON text, shared with whoever else reads it.
  std::shared_ptr<const std::string> state;
};

// {"delivered", "error" (when there is one), "timedOut", "state"} as JSON text, the state
// written in as it stands.
std::string replyText(const Reply& reply);

}  // namespace host
