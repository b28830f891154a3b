/*
 * Keeps one current display per thread and sends the message and stop shortcuts through it. With
 * none set, display() falls back to a NullDisplay of that thread, so a caller gets a display
 * either way. ScopedDisplay objects must end in reverse order of creation, since each puts back
 * the pointer it found.
 */
#include "runtime/window/display.h"

#include <iostream>

namespace rt {

namespace {

thread_local Display* current = nullptr;

}  // namespace

Event Display::nextEvent(Window& window) {
  // Tested before open(), so that a window already closed is not opened again by one more wait.
  if (window.closed()) return Event::of(EventKind::CloseWindow);
  if (!window.isOpen()) window.open();
  if (window.takeOpenEvent()) return Event::of(EventKind::OpenWindow);
  if (auto posted = window.takePosted()) return *posted;
  return waitForUser(window);
}

Button NullDisplay::message(const MessageBox& box) {
  const Button answer = defaultAnswer(box);
  std::cerr << "message (no display) \"" << box.text << "\" -> " << buttonName(answer) << '\n';
  return answer;
}

StopAnswer NullDisplay::stop(std::string_view text) {
  std::cerr << "stop (no display) \"" << text << "\" -> go on\n";
  return StopAnswer::GoOn;
}

bool NullDisplay::openFile(std::string_view) {
  return false;
}

Event NullDisplay::waitForUser(Window&) {
  return Event::of(EventKind::CloseWindow);
}

Display& display() {
  thread_local NullDisplay none;
  return current ? *current : none;
}

// Keeps only the address: the display must outlive this scope.
ScopedDisplay::ScopedDisplay(Display& display) : previous_(current) {
  current = &display;
}

ScopedDisplay::~ScopedDisplay() {
  current = previous_;
}

Button message(std::string text, std::string caption, Icon icon, Button buttons,
               Button defaultButton) {
  MessageBox box;
  box.text = std::move(text);
  box.caption = std::move(caption);
  box.icon = icon;
  box.buttons = buttons;
  box.defaultButton = defaultButton;
  return display().message(box);
}

StopAnswer stop(std::string_view text) {
  return display().stop(text);
}

}  // namespace rt
