// The window manager: the accept loop of one window procedure and the operations a procedure
// specialises. A procedure builds its window (the controls, in window order), subclasses the
// manager for its own steps and calls run(). run() calls init(); when init() answers Benign the
// window opens (translated, when a translator is linked), setAlerts() runs and the window waits
// for events through the thread's Display until it closes; then kill() runs and run() answers
// the response (completed or cancelled).
//
// Before each wait ask() runs, then each component's ask(). Every event goes first to the
// components, in the order they were added; one that answers Notify has handled it. Then
// takeEvent() dispatches: window events (open, close, alert keys, timer) to takeWindowEvent(),
// control events to takeFieldEvent() and, unless that handled them, by kind to
// takeAccepted(), takeSelected(), takeNewSelection(). A Fatal answer from any of them ends the
// loop: the window closes with the response as it stands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib/component.h"
#include "classlib/level.h"
#include "classlib/request.h"
#include "runtime/window/window.h"

namespace classlib {

class ErrorObject;
class Translator;
class Toolbar;

class WindowManager {
 public:
  explicit WindowManager(std::string title);
  virtual ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // The accept loop; answers the response. init() answering Notify means the procedure did
  // its work without showing the window (a form's delete): the loop is skipped. kill() runs
  // whatever init() answered, so that it can undo what init() did.
  uint8_t run();

  // --- The operations a procedure specialises (each calls the base first or instead). ---
  // Start: answers Fatal to end the procedure before the window shows.
  virtual Level init();
  // Just before the window accepts input (each wait).
  virtual void ask() {}
  virtual Level takeEvent(const rt::Event& e);
  // The base closes the window on CloseWindow, with the response as it stands (cancelled
  // unless a handler set another).
  virtual Level takeWindowEvent(const rt::Event& e);
  virtual Level takeFieldEvent(const rt::Event& e);
  // The base completes on the ok control and closes with cancelled on the cancel control.
  virtual Level takeAccepted(rt::ControlId control);
  virtual Level takeSelected(rt::ControlId control) {
    (void)control;
    return Level::Benign;
  }
  virtual Level takeNewSelection(rt::ControlId control) {
    (void)control;
    return Level::Benign;
  }
  // Completion of a form (the OK button): the base closes with completed.
  virtual Level takeCompleted();
  // Runs child procedure `number` with `request` and answers its response: cancelled at once
  // when the window refuses child calls (a form under the view request), else callChild().
  virtual uint8_t run(int number, uint8_t request);
  // What a procedure overrides to map its child numbers to procedures. The base runs nothing
  // and answers cancelled.
  virtual uint8_t callChild(int number, uint8_t request);
  virtual bool refusesChildCalls() const { return false; }
  // Priming of a new record before an insert shows.
  virtual Level primeFields() { return Level::Benign; }
  // Alert keys of the window, set once it is open.
  virtual void setAlerts() {}
  // End: answers Fatal when ending failed.
  virtual Level kill();

  // --- State. ---
  rt::Window& window() { return window_; }
  const rt::Window& window() const { return window_; }
  uint8_t request() const { return request_; }
  void setRequest(uint8_t r) { request_ = r; }
  uint8_t response() const { return response_; }
  void setResponse(uint8_t r) { response_ = r; }

  // Ends the accept loop with a response.
  void close(uint8_t response);
  // The control that gives up (closes with cancelled) and the one that completes.
  void setCancelControl(rt::ControlId c) { cancelControl_ = c; }
  void setOkControl(rt::ControlId c) { okControl_ = c; }
  rt::ControlId cancelControl() const { return cancelControl_; }
  rt::ControlId okControl() const { return okControl_; }

  void addComponent(Component& c) { components_.push_back(&c); }
  // Adds a component that the manager keeps for as long as it lives (a toolbar's buttons).
  Component& adopt(std::unique_ptr<Component> c);
  const std::vector<Component*>& components() const { return components_; }
  // Components re-read what they show.
  void reset(bool force = false);
  // Takes the screen values into the variables, and the components' into their buffers.
  // Answers false when a screen value does not parse (its variable keeps its value).
  bool update();

  // The linked error object, else (forms and processes) the one attached to their table, else
  // the process-wide fallback (ErrorObject::fallback()), so that a failure always reaches the
  // user.
  virtual ErrorObject& errorObject();

  // Linked module objects (may be null).
  ErrorObject* errors = nullptr;
  Translator* translator = nullptr;
  Toolbar* toolbar = nullptr;
  uint8_t* vcrRequest = nullptr;

 protected:
  rt::Window window_;

 private:
  // Offers the event to the components, then to takeEvent().
  Level dispatch(const rt::Event& e);

  uint8_t request_ = request::kNone;
  uint8_t response_ = response::kCancelled;
  rt::ControlId cancelControl_ = rt::kNoControl;
  rt::ControlId okControl_ = rt::kNoControl;
  std::vector<Component*> components_;
  std::vector<std::unique_ptr<Component>> owned_;
};

}  // namespace classlib
