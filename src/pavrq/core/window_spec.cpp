/*
 * Turns one declared control into runtime controls on a window, and picks a form's title by its
 * request. The window is built call by call, so a parent has to be added before the controls that
 * name it.
 */
#include "pavrq/core/window_spec.h"

#include "classlib/window_manager.h"
#include "runtime/window/control.h"

namespace pavrq::core {

void addSpecControl(rt::Window& w, SpecKind kind, const char* use, const char* text,
                    const char* picture, const char* tip, const char* parent, rt::Binding binding,
                    const std::vector<std::string>& entries) {
  // An empty parent means the top of the window; the pointer itself must not be null.
  const rt::ControlId parentId = *parent ? w.idOf(parent) : rt::kNoControl;
  rt::Control c;
  switch (kind) {
    case SpecKind::Sheet:
      c = rt::Control::sheet(use);
      break;
    case SpecKind::Tab:
      c = rt::Control::tab(use, text);
      break;
    case SpecKind::Group:
      c = rt::Control::group(use, text);
      break;
    case SpecKind::Entry:
      c = rt::Control::entry(use, picture, binding);
      break;
    case SpecKind::Memo:
      c = rt::Control::textBox(use, binding);
      break;
    case SpecKind::DropList:
      c = rt::Control::dropList(use, rt::dropEntries(entries), binding);
      break;
    case SpecKind::Check:
      c = rt::Control::check(use, text, binding, "1", "");
      break;
    case SpecKind::Button:
      c = rt::Control::button(use, text);
      break;
    case SpecKind::Display:
      c = rt::Control::displayText(use, text, binding, picture);
      break;
    case SpecKind::List:
      c = rt::Control::listBox(use, {});
      break;
    case SpecKind::Progress:
      c = rt::Control::progress(use, binding);
      break;
  }
  // These three kinds take no text of their own, so it goes to a separate prompt. "?RQUI:UPG" gets
  // "?RQUI:UPG:Prompt", the same label labelProblems() derives, so the suffix and the kinds must
  // match there.
  const bool field =
      kind == SpecKind::Entry || kind == SpecKind::Memo || kind == SpecKind::DropList;
  if (field) w.add(rt::Control::prompt(std::string(use) + ":Prompt", text), parentId);
  // Set after the switch, because each case replaces the whole control.
  c.tip = tip;
  w.add(std::move(c), parentId);
}

void setTitleByRequest(rt::Window& w, uint8_t request, const char* insertTitle,
                       const char* changeTitle) {
  switch (request) {
    case classlib::request::kInsert:
      w.setTitle(insertTitle);
      break;
    case classlib::request::kChange:
      w.setTitle(changeTitle);
      break;
    case classlib::request::kView:
      w.setTitle("View Record");
      break;
    // Any other request keeps the title the window already has.
    default:
      break;
  }
}

}  // namespace pavrq::core
