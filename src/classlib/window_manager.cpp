/*
 * Runs a window from init() to kill(), alternating between asking and dispatching one event until
 * the window closes. An event passes through the components in list order and then the window's
 * own handlers, and the first answer other than Benign stops it there. Handlers normally end the
 * loop through close(), which stores the response that run() returns.
 */
#include "classlib/window_manager.h"

#include "classlib/error_object.h"
#include "classlib/translator.h"
#include "runtime/window/display.h"

namespace classlib {

WindowManager::WindowManager(std::string title) : window_(std::move(title)) {}

WindowManager::~WindowManager() = default;

uint8_t WindowManager::run() {
  // If init() fails or closes the window, the components are neither opened nor killed, yet the
  // manager's own kill() still runs and must cope with that.
  if (init() == Level::Benign && !window_.closed()) {
    if (translator) translator->translate(window_);
    window_.open();
    for (Component* c : components_) c->open();
    setAlerts();
    while (!window_.closed()) {
      ask();
      for (Component* c : components_) c->ask();
      const rt::Event e = rt::display().nextEvent(window_);
      // Other answers than Fatal only end this event's dispatch; the loop goes on.
      if (dispatch(e) == Level::Fatal) break;
    }
    // A Fatal answer leaves the window open: it closes with the response as it stands.
    if (!window_.closed()) close(response_);
    for (Component* c : components_) c->kill();
  }
  kill();
  return response_;
}

Level WindowManager::dispatch(const rt::Event& e) {
  for (Component* c : components_) {
    const Level l = c->takeEvent(e);
    if (l != Level::Benign) return l;
  }
  return takeEvent(e);
}

Level WindowManager::init() {
  return Level::Benign;
}

Level WindowManager::takeEvent(const rt::Event& e) {
  switch (e.kind) {
    case rt::EventKind::OpenWindow:
    case rt::EventKind::CloseWindow:
    case rt::EventKind::BeforeAlertKey:
    case rt::EventKind::AlertKey:
    case rt::EventKind::Timer:
      return takeWindowEvent(e);
    default:
      break;
  }
  // An override that answers other than Benign here keeps the accepted and selection handlers from
  // running.
  const Level l = takeFieldEvent(e);
  if (l != Level::Benign) return l;
  switch (e.kind) {
    case rt::EventKind::Accepted:
      return takeAccepted(e.control);
    case rt::EventKind::Selected:
      return takeSelected(e.control);
    case rt::EventKind::NewSelection:
      return takeNewSelection(e.control);
    default:
      return Level::Benign;
  }
}

Level WindowManager::takeWindowEvent(const rt::Event& e) {
  if (e.kind == rt::EventKind::CloseWindow) close(response_);
  return Level::Benign;
}

Level WindowManager::takeFieldEvent(const rt::Event&) {
  return Level::Benign;
}

Level WindowManager::takeAccepted(rt::ControlId control) {
  // Tested first, so that an event without a control cannot match an okControl_ or cancelControl_
  // that is itself kNoControl.
  if (control == rt::kNoControl) return Level::Benign;
  if (control == okControl_) return takeCompleted();
  if (control == cancelControl_) close(response::kCancelled);
  return Level::Benign;
}

Level WindowManager::takeCompleted() {
  close(response::kCompleted);
  return Level::Benign;
}

uint8_t WindowManager::run(int number, uint8_t request) {
  if (refusesChildCalls()) return response::kCancelled;
  return callChild(number, request);
}

uint8_t WindowManager::callChild(int, uint8_t) {
  return response::kCancelled;
}

Level WindowManager::kill() {
  return Level::Benign;
}

void WindowManager::close(uint8_t response) {
  response_ = response;
  window_.close(response);
}

Component& WindowManager::adopt(std::unique_ptr<Component> c) {
  // The reference is taken before the move empties `c`; owned_ then keeps the component alive for
  // the list that addComponent() fills.
  Component& added = *c;
  owned_.push_back(std::move(c));
  addComponent(added);
  return added;
}

void WindowManager::reset(bool force) {
  for (Component* c : components_) c->reset(force);
}

bool WindowManager::update() {
  const bool parsed = window_.update();
  // Components update even when the window's own update answers false, and only the window's
  // answer is returned.
  for (Component* c : components_) c->update();
  return parsed;
}

ErrorObject& WindowManager::errorObject() {
  return errors ? *errors : ErrorObject::fallback();
}

}  // namespace classlib
