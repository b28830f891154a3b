// A message box: text ("|" breaks a line), caption, icon, the buttons offered and the default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

enum class Icon { None, Information, Exclamation, Question, Hand };  // Hand = stop sign

// Buttons of a message box; a set of them is their bitwise or.
enum class Button : uint32_t {
  None = 0,
  Ok = 1,
  Yes = 2,
  No = 4,
  Cancel = 8,
  Abort = 16,
  Retry = 32,
  Ignore = 64,
};
constexpr Button operator|(Button a, Button b) {
  return static_cast<Button>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool has(Button set, Button b) {
  return b != Button::None &&
         (static_cast<uint32_t>(set) & static_cast<uint32_t>(b)) == static_cast<uint32_t>(b);
}

struct MessageBox {
  std::string text;
  std::string caption;
  Icon icon = Icon::None;
  Button buttons = Button::Ok;
  Button defaultButton = Button::None;  // None: the first button offered
};

// The button the user gets by pressing Enter: the default when it is offered, else the first
// button offered (in the order of the enum).
Button defaultAnswer(const MessageBox& box);
// The button that gives up: Cancel, else No, else the default answer.
Button cancelAnswer(const MessageBox& box);

std::string_view iconName(Icon icon);
std::string_view buttonName(Button button);  // one button; "Ok|No" style for a set
std::string buttonsName(Button set);
// Parses "Ok", "Yes", ... (case-insensitive); None when not a button name.
Button buttonFromName(std::string_view name);
// Icon from "Information", "Exclamation", "Question", "Hand"/"Stop", "None"; false when none.
bool iconFromName(std::string_view name, Icon& out);

// What the user answers to the stop routine.
enum class StopAnswer { GoOn, End };

}  // namespace rt
