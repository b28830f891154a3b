// The Display: the seam every wait for the user goes through. A procedure asks the thread's
// display for the next event of its window, for the answer to a message box or a stop message,
// for the clipboard and for "open this file". ScriptDisplay plays a script (tests, the scripted
// runner); the host's web display answers from the browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/window/event.h"
#include "runtime/window/message_box.h"
#include "runtime/window/window.h"

namespace rt {

class Display {
 public:
  virtual ~Display() = default;

  // The window waits for the user. Opens the window if needed; the first wait of a window
  // answers OpenWindow, events posted to the window come next, and only then is the user asked
  // (waitForUser). A closed window answers CloseWindow at once.
  Event nextEvent(Window& window);

  // The button pressed.
  virtual Button message(const MessageBox& box) = 0;
  // The stop routine shows the text; the user ends the application or goes on.
  virtual StopAnswer stop(std::string_view text) = 0;

  virtual void setClipboard(std::string text) { clipboard_ = std::move(text); }
  virtual std::string clipboard() { return clipboard_; }
  // Opens a file with the program for its type; false when that cannot be done.
  virtual bool openFile(std::string_view path) = 0;

  // Told when a window is opened and when it is closed or goes away (a window list, a
  // transcript). Windows nest: the last opened of those still open is the innermost.
  virtual void windowOpened(Window&) {}
  virtual void windowClosed(Window&) {}
  // Long work shows its progress bars moving; must not wait for the user.
  virtual void refresh(Window&) {}
  // The user's next event for an open window if one is pending, without waiting: long work
  // asks between rows whether its Cancel button was pressed. The base never has one.
  virtual std::optional<Event> poll(Window&) { return std::nullopt; }

 protected:
  // The user's next event for a window already open. The display may change screen values
  // before answering (typing), and may post follow-up events to the window.
  virtual Event waitForUser(Window& window) = 0;

 private:
  std::string clipboard_;
};

// Answers every wait as a user who closes, cancels and takes the default: the thread's display
// when none is set. Message and stop texts go to stderr, so that nothing is lost unseen.
class NullDisplay : public Display {
 public:
  Button message(const MessageBox& box) override;
  StopAnswer stop(std::string_view text) override;
  bool openFile(std::string_view path) override;

 protected:
  Event waitForUser(Window& window) override;
};

// The thread's current display (a NullDisplay when none is set).
Display& display();

// Makes a display the thread's current one for a scope; the previous one comes back after.
class ScopedDisplay {
 public:
  explicit ScopedDisplay(Display& display);
  ~ScopedDisplay();
  ScopedDisplay(const ScopedDisplay&) = delete;
  ScopedDisplay& operator=(const ScopedDisplay&) = delete;

 private:
  Display* previous_;
};

// Shortcuts over the thread's display.
Button message(std::string text, std::string caption = "", Icon icon = Icon::None,
               Button buttons = Button::Ok, Button defaultButton = Button::None);
StopAnswer stop(std::string_view text);

}  // namespace rt
