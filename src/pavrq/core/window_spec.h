// Windows declared as data: a procedure lists its controls in window order, each with its kind,
// use label, text, picture, tip, parent and the variable it shows, and builds the window from
// that list. A field (entry, memo, drop list) gets a prompt "<use>:Prompt" showing the text; a
// check box, button, group or tab shows the text itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/window/binding.h"
#include "runtime/window/window.h"

namespace pavrq::core {

// Display: a text shown and never edited (a description), through its picture. List: a list
// box, whose columns a declared procedure gives in its list. Progress: a bar over the number
// bound to it (0..100).
enum class SpecKind {
  Sheet,
  Tab,
  Group,
  Entry,
  Memo,
  DropList,
  Check,
  Button,
  Display,
  List,
  Progress
};

// `Vars` is what the bindings are taken from (the record buffer, the form's variables).
template <class Vars>
struct ControlSpec {
  SpecKind kind;
  const char* use;
  const char* text;
  const char* picture;
  const char* tip;
  const char* parent;  // "" at the top of the window
  rt::Binding (*bind)(Vars&);
};

// Adds one control, with its prompt when it is a field; `entries` are a drop list's texts.
void addSpecControl(rt::Window& w, SpecKind kind, const char* use, const char* text,
                    const char* picture, const char* tip, const char* parent, rt::Binding binding,
                    const std::vector<std::string>& entries = {});

// A form's title for its request: the insert or change title, "View Record" under view; other
// requests keep the window's own title.
void setTitleByRequest(rt::Window& w, uint8_t request, const char* insertTitle,
                       const char* changeTitle);

template <class Vars>
void addControl(rt::Window& w, const ControlSpec<Vars>& s, Vars& vars,
                const std::vector<std::string>& entries = {}) {
  addSpecControl(w, s.kind, s.use, s.text, s.picture, s.tip, s.parent,
                 s.bind ? s.bind(vars) : rt::Binding(), entries);
}

}  // namespace pavrq::core
