/*
 * Picks the answer for a message box and turns buttons and icons into names and back. The button
 * functions share the kButtons table, and its order decides both which offered button counts as
 * first and how a set is written out.
 */
#include "runtime/window/message_box.h"

#include <array>

#include "runtime/text.h"

namespace rt {

namespace {

struct ButtonName {
  Button button;
  std::string_view name;
};
constexpr std::array<ButtonName, 7> kButtons{{{Button::Ok, "Ok"},
                                              {Button::Yes, "Yes"},
                                              {Button::No, "No"},
                                              {Button::Cancel, "Cancel"},
                                              {Button::Abort, "Abort"},
                                              {Button::Retry, "Retry"},
                                              {Button::Ignore, "Ignore"}}};

}  // namespace

Button defaultAnswer(const MessageBox& box) {
  // has() is false for None, so an unset default falls through to the table: with Yes and No
  // offered the answer is Yes.
  if (has(box.buttons, box.defaultButton)) return box.defaultButton;
  for (const ButtonName& b : kButtons)
    if (has(box.buttons, b.button)) return b.button;
  return Button::Ok;  // a box that offers nothing still closes with Ok
}

Button cancelAnswer(const MessageBox& box) {
  if (has(box.buttons, Button::Cancel)) return Button::Cancel;
  if (has(box.buttons, Button::No)) return Button::No;
  return defaultAnswer(box);
}

std::string_view iconName(Icon icon) {
  switch (icon) {
    case Icon::None:
      return "None";
    case Icon::Information:
      return "Information";
    case Icon::Exclamation:
      return "Exclamation";
    case Icon::Question:
      return "Question";
    case Icon::Hand:
      return "Hand";
  }
  return "?";
}

std::string_view buttonName(Button button) {
  // Compares whole values, so a set such as Yes with No (6) matches no entry and reads "None".
  for (const ButtonName& b : kButtons)
    if (b.button == button) return b.name;
  return "None";
}

std::string buttonsName(Button set) {
  std::string names;
  // Names come out in table order: No with Ok (5) gives "Ok|No".
  for (const ButtonName& b : kButtons) {
    if (!has(set, b.button)) continue;
    if (!names.empty()) names += '|';
    names += b.name;
  }
  return names.empty() ? "None" : names;
}

Button buttonFromName(std::string_view name) {
  const std::string wanted = upper(name);
  for (const ButtonName& b : kButtons)
    if (upper(b.name) == wanted) return b.button;
  return Button::None;
}

bool iconFromName(std::string_view name, Icon& out) {
  const std::string wanted = upper(name);
  // "Stop" is a second name for Hand, which iconName() never returns, so the loop below would miss
  // it.
  if (wanted == "STOP") {
    out = Icon::Hand;
    return true;
  }
  for (Icon icon : {Icon::None, Icon::Information, Icon::Exclamation, Icon::Question, Icon::Hand}) {
    if (upper(iconName(icon)) == wanted) {
      out = icon;
      return true;
    }
  }
  return false;
}

}  // namespace rt
