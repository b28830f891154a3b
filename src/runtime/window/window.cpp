/*
 * Keeps a window's controls in a vector and moves values between their screen texts and the
 * variables bound to them. open() fills the screen from the variables, settles the first focus and
 * tells the display; accept() then takes one control's value back, shows it again and moves the
 * focus on. A destroyed control leaves a null slot, so the other handles keep their meaning and
 * walks over the vector have to skip nulls.
 */
#include "runtime/window/window.h"

#include <cassert>

#include "runtime/picture.h"
#include "runtime/window/display.h"

namespace rt {

namespace {

// Folds the letters a to z alone, whatever the locale; an accented letter has to match byte for
// byte.
bool sameLabel(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Whether a check box's variable (read plainly) holds the box's value v: numbers compare as
// numbers, so that 1 matches "1" and 0 matches "".
bool holdsValue(const Binding& b, const std::string& read, const std::string& v) {
  if (!b.numeric()) return equalText(read, v);
  double x = 0, y = 0;
  // Text that does not parse counts as 0, whatever the failed call left in x.
  if (!parse(read, "", x)) x = 0;
  if (!parse(v, "", y)) y = 0;
  return x == y;
}

}  // namespace

Window::Window(std::string title) : title_(std::move(title)) {}

Window::~Window() {
  // close() clears shownOn_, so a window closed earlier is not reported a second time here.
  if (shownOn_) shownOn_->windowClosed(*this);
}

ControlId Window::add(Control control, ControlId parent) {
  // Slots are never removed, so a handle is not used again: with two slots taken, the new control
  // gets 3 even if control 1 was destroyed.
  const ControlId id = static_cast<ControlId>(controls_.size()) + 1;
  control.id = id;
  control.parent = parent;
  if (control.kind == ControlKind::Tab) {
    Control* sheet = get(parent);
    // The first tab added to a sheet becomes the selected one. The sheet has to be in the window
    // before its tabs for this to happen.
    if (sheet && sheet->kind == ControlKind::Sheet && sheet->selectedTab == kNoControl)
      sheet->selectedTab = id;
  }
  // Controls are held by pointer, so growth of the vector moves none of them and a Control* from
  // get() lasts until destroy().
  controls_.push_back(std::make_unique<Control>(std::move(control)));
  // open() has already filled the screen by then, so a late control fetches its own value.
  if (opened_) display(id);
  return id;
}

void Window::destroy(ControlId id) {
  if (!get(id)) return;
  controls_[static_cast<size_t>(id) - 1].reset();
  // The focus is left on no control rather than passed to a neighbour.
  if (focus_ == id) focus_ = kNoControl;
}

Control* Window::get(ControlId id) {
  if (id < 1 || id > static_cast<ControlId>(controls_.size())) return nullptr;
  return controls_[static_cast<size_t>(id) - 1].get();
}

const Control* Window::get(ControlId id) const {
  return const_cast<Window*>(this)->get(id);
}

Control& Window::at(ControlId id) {
  Control* c = get(id);
  // With NDEBUG the assert disappears, so a handle that may be stale belongs with get(), which
  // answers null.
  assert(c && "Window::at: a handle this window never gave out, or a destroyed control");
  return *c;
}

const Control& Window::at(ControlId id) const {
  return const_cast<Window*>(this)->at(id);
}

Control* Window::find(std::string_view use) {
  // When two controls share a label, the earlier one in window order is found.
  for (auto& c : controls_)
    if (c && sameLabel(c->use, use)) return c.get();
  return nullptr;
}

const Control* Window::find(std::string_view use) const {
  return const_cast<Window*>(this)->find(use);
}

ControlId Window::idOf(std::string_view use) const {
  const Control* c = find(use);
  return c ? c->id : kNoControl;
}

std::vector<ControlId> Window::controls() const {
  std::vector<ControlId> ids;
  for (auto& c : controls_)
    if (c) ids.push_back(c->id);
  return ids;
}

std::vector<ControlId> Window::children(ControlId parent) const {
  std::vector<ControlId> ids;
  for (auto& c : controls_)
    if (c && c->parent == parent) ids.push_back(c->id);
  return ids;
}

bool Window::shown(ControlId id) const {
  const Control* c = get(id);
  if (!c) return false;
  for (; c; c = get(c->parent))
    if (!c->visible) return false;
  return true;
}

bool Window::usable(ControlId id) const {
  if (!shown(id)) return false;
  for (const Control* c = get(id); c; c = get(c->parent))
    if (!c->enabled) return false;
  return true;
}

bool Window::setVisible(std::string_view use, bool visible) {
  Control* c = find(use);
  if (!c) return false;
  c->visible = visible;
  return true;
}

bool Window::setEnabled(std::string_view use, bool enabled) {
  Control* c = find(use);
  if (!c) return false;
  c->enabled = enabled;
  return true;
}

bool Window::setRequired(std::string_view use, bool required) {
  Control* c = find(use);
  if (!c) return false;
  c->required = required;
  return true;
}

bool Window::setReadOnly(std::string_view use, bool readOnly) {
  Control* c = find(use);
  if (!c) return false;
  c->readOnly = readOnly;
  return true;
}

bool Window::setText(std::string_view use, std::string text) {
  Control* c = find(use);
  if (!c) return false;
  c->text = std::move(text);
  // An unbound string control shows its own text, so the screen copy has to follow at once; a
  // bound one keeps showing its variable.
  if (c->kind == ControlKind::String && !c->binding.bound()) c->screen = c->text;
  return true;
}

bool Window::setTip(std::string_view use, std::string tip) {
  Control* c = find(use);
  if (!c) return false;
  c->tip = std::move(tip);
  return true;
}

void Window::select(ControlId id) {
  if (get(id)) focus_ = id;
}

bool Window::select(std::string_view use) {
  const ControlId id = idOf(use);
  if (id == kNoControl) return false;
  focus_ = id;
  return true;
}

ControlId Window::nextFocus(ControlId after) const {
  const auto n = static_cast<ControlId>(controls_.size());
  for (ControlId step = 1; step <= n; ++step) {
    // With three controls and `after` = 2, the handles tried are 3, 1 and 2. `after` comes last,
    // so it is the answer when no other control qualifies.
    const ControlId id = (after + step - 1) % n + 1;
    const Control* c = get(id);
    if (c && c->takesFocus() && !c->readOnly && usable(id)) return id;
  }
  return kNoControl;
}

bool Window::update(ControlId id) {
  Control* c = get(id);
  // A control with nothing to write counts as a success, so prompts and buttons do not make the
  // whole window's update fail.
  if (!c || !c->isInput() || !c->binding.bound()) return true;
  if (c->kind == ControlKind::Check) {
    // The box's value goes in as it stands; a blank false value is 0 for a number.
    const std::string& v = c->checked() ? c->trueValue : c->falseValue;
    if (c->binding.numeric() && clip(v).empty()) return c->binding.write("0", "");
    return c->binding.write(v, "");
  }
  return c->binding.write(c->screen, c->picture);
}

bool Window::update() {
  bool all = true;
  for (auto& c : controls_)
    if (c && !update(c->id)) all = false;
  return all;
}

void Window::display(ControlId id) {
  Control* c = get(id);
  if (!c) return;
  if (!c->binding.bound()) {
    if (c->kind == ControlKind::String) c->screen = c->text;
    return;
  }
  if (c->kind == ControlKind::Check) {
    const std::string value = c->binding.read("");
    // What does not match the true value shows as the false one: a numeric 7 with the values 1 and
    // 0 leaves the box unticked.
    c->screen = holdsValue(c->binding, value, c->trueValue) ? c->trueValue : c->falseValue;
    return;
  }
  c->screen = c->binding.read(c->picture);
}

void Window::display() {
  for (auto& c : controls_)
    if (c) display(c->id);
}

bool Window::accept(ControlId id) {
  // The update has to come before the display, which would otherwise overwrite the typed text with
  // the variable's old value.
  if (!update(id)) {
    select(id);
    return false;
  }
  display(id);  // the accepted value shows as its picture formats it
  const ControlId next = nextFocus(id);
  focus_ = next == kNoControl ? id : next;
  return true;
}

bool Window::selectTab(ControlId tab) {
  Control* t = get(tab);
  if (!t || t->kind != ControlKind::Tab) return false;
  Control* sheet = get(t->parent);
  if (!sheet || sheet->kind != ControlKind::Sheet) return false;
  sheet->selectedTab = tab;
  return true;
}

bool Window::reports(int key, ControlId control) const {
  if (alerted(key)) return true;
  const Control* c = get(control);
  return c && c->alertKeys.count(key) > 0;
}

std::optional<Event> Window::takePosted() {
  if (posted_.empty()) return std::nullopt;
  // Copied before the pop, which ends the life of the element that front() refers to.
  Event e = posted_.front();
  posted_.pop_front();
  return e;
}

void Window::open() {
  if (opened_) return;
  opened_ = true;
  display();
  // A focus chosen by select() before the window opened is kept.
  if (focus_ == kNoControl) focus_ = nextFocus(kNoControl);
  // The rt:: is needed: inside the class a plain display() means the member.
  shownOn_ = &rt::display();
  shownOn_->windowOpened(*this);
}

void Window::close(int result) {
  closed_ = true;
  result_ = result;
  if (shownOn_) {
    Display* d = shownOn_;
    // Cleared before the call, so that a close() or destructor reached from windowClosed() does
    // not report the window again.
    shownOn_ = nullptr;
    d->windowClosed(*this);
  }
}

bool Window::takeOpenEvent() {
  if (openEventSent_) return false;
  openEventSent_ = true;
  return true;
}

}  // namespace rt
