// A headless window: a title, controls in window order, the focus, the alerted keys, posted
// events, a timer and the closed flag with its result. Nothing here draws; a Display shows the
// window (or plays a script against it) each time the procedure waits.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window/control.h"
#include "runtime/window/event.h"

namespace rt {

class Display;

class Window {
 public:
  explicit Window(std::string title);
  // A window still open when it goes away (the procedure returned early) is reported closed to
  // the display it was opened on.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  // Controls. add() appends in window order and answers the new control's handle.
  ControlId add(Control control, ControlId parent = kNoControl);
  void destroy(ControlId id);
  Control* get(ControlId id);
  const Control* get(ControlId id) const;
  // For handles the window handed out and did not destroy: anything else is a programmer error.
  Control& at(ControlId id);
  const Control& at(ControlId id) const;
  // Use labels compare without regard to case; nullptr / kNoControl when none matches.
  Control* find(std::string_view use);
  const Control* find(std::string_view use) const;
  ControlId idOf(std::string_view use) const;
  // All live controls in window order, or those directly inside `parent`.
  std::vector<ControlId> controls() const;
  std::vector<ControlId> children(ControlId parent) const;
  // What the user sees: the control and every control it sits in are visible / enabled.
  bool shown(ControlId id) const;
  bool usable(ControlId id) const;

  // Properties by use label; each answers false when the window has no such control.
  bool hide(std::string_view use) { return setVisible(use, false); }
  bool unhide(std::string_view use) { return setVisible(use, true); }
  bool disable(std::string_view use) { return setEnabled(use, false); }
  bool enable(std::string_view use) { return setEnabled(use, true); }
  bool setVisible(std::string_view use, bool visible);
  bool setEnabled(std::string_view use, bool enabled);
  bool setRequired(std::string_view use, bool required);
  bool setReadOnly(std::string_view use, bool readOnly);
  bool setText(std::string_view use, std::string text);
  bool setTip(std::string_view use, std::string tip);

  // Focus. select() puts the user on a control: a handler refusing a value uses it.
  ControlId focus() const { return focus_; }
  void select(ControlId id);
  bool select(std::string_view use);
  // The next control after `after` in window order that can take the focus and is usable;
  // wraps around; kNoControl when there is none.
  ControlId nextFocus(ControlId after) const;

  // Values. update copies screen values into variables ("take the screen values"); a screen
  // value that does not parse leaves its variable as it was and makes update answer false.
  // display copies variables to the screen, formatted by picture.
  bool update(ControlId id);
  bool update();
  void display(ControlId id);
  void display();
  // What the user's leaving a field does: the screen value goes into the variable and the
  // focus moves on. A value that does not parse is refused: false, and the focus stays.
  bool accept(ControlId id);

  // Sheets: show a tab (its sheet remembers it).
  bool selectTab(ControlId tab);

  // Alert keys: keys the window reports as AlertKey events (a control may add its own).
  void alert(int key) { alertKeys_.insert(key); }
  void unalert(int key) { alertKeys_.erase(key); }
  bool alerted(int key) const { return alertKeys_.count(key) > 0; }
  // Whether `key` pressed on `control` is reported: alerted on the window or on the control.
  bool reports(int key, ControlId control) const;

  // Events for the window itself; the next waits deliver them, in order, before asking the
  // user.
  void post(Event event) { posted_.push_back(event); }
  void post(EventKind kind, ControlId control = kNoControl) { post(Event::of(kind, control)); }
  std::optional<Event> takePosted();

  // Timer interval in hundredths of a second; 0 = no timer.
  int timer() const { return timer_; }
  void setTimer(int hundredths) { timer_ = hundredths; }

  // Life. open() shows the window: its variables go to the screen and the thread's display is
  // told. The first wait opens a window that is not open yet. close() ends the accept loop.
  void open();
  bool isOpen() const { return opened_; }
  void close(int result = 0);
  bool closed() const { return closed_; }
  int result() const { return result_; }

 private:
  friend class Display;
  bool takeOpenEvent();

  std::string title_;
  std::vector<std::unique_ptr<Control>> controls_;  // index = handle - 1; null once destroyed
  ControlId focus_ = kNoControl;
  KeySet alertKeys_;
  std::deque<Event> posted_;
  int timer_ = 0;
  bool opened_ = false;
  bool openEventSent_ = false;
  bool closed_ = false;
  int result_ = 0;
  Display* shownOn_ = nullptr;  // the display told about open(), told again at close
};

}  // namespace rt
