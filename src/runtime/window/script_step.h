// One step of a ScriptDisplay script as plain data: what the user does, or what the user
// expects to see. The fluent calls of ScriptDisplay build these; a loader (the scripted runner
// reading JSON lines) can build them directly and hand them to ScriptDisplay::add.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window/event.h"
#include "runtime/window/keys.h"
#include "runtime/window/message_box.h"

namespace rt {

class Window;

enum class StepKind {
  // Actions: each answers one wait (a window's event, a message box, a stop message).
  Type,         // control, text: type into a field (a drop list: an entry's text) and accept
  Check,        // control, flag: tick or untick a check box and accept
  Press,        // control: press a button
  Focus,        // control: put the focus on a control
  PickRow,      // control, row: highlight a list row
  SelectTab,    // control (a tab): show the tab
  AlertKey,     // key: press a key the window reports
  MouseDown,    // control, row, column, mod, zone: press the left button
  MouseUp,      // control, row, column
  MouseEnter,   // control, row, column
  MouseLeave,   // control
  MouseMove,    // control, row, column
  Tick,         // the window's timer
  CloseWindow,  // close the waiting window
  Answer,       // button: answer the message box
  GoOn,         // answer the stop message: go on
  End,          // answer the stop message: end the application
  // Expectations: checked when the procedure next waits or asks.
  Window,              // text: the title of the window that waits
  ExpectValue,         // control, text: its screen value (blanks around it do not count)
  ExpectText,          // control, text: its prompt, caption or button text
  ExpectEnabled,       // control, flag
  ExpectHidden,        // control, flag
  ExpectRequired,      // control, flag
  ExpectFocus,         // control
  ExpectTip,           // control, text
  ExpectRows,          // control, rows: the list's rows (shown columns; a row may give only the
                       // first ones)
  ExpectRowCount,      // control, row = the count
  ExpectSelected,      // control, row: the list's selected row
  ExpectHeader,        // control, column, text: a list column's header text
  ExpectMessage,       // text (+ caption, icon, buttons when given): the message box shown
  ExpectStop,          // text: the stop message shown
  ExpectClipboard,     // text
  ExpectOpenFile,      // text: the file last opened with "open this file" (flag false: any
                       // file); lines, when given: what that file holds
  Expect,              // check: any other expectation; answers "" or what is wrong
  ExpectRefused,       // control: the value just typed into it was refused (nothing accepted)
  ExpectEntries,       // control, rows (text, value): a drop list's entries
  ExpectGroups,        // control, rows (header, first, last): a list's column groups
  ExpectHeaderOffset,  // control, column, row = the offset of the header text
  ExpectPopup,         // control, rows (one text each): the entries of a list's popup menu
  ExpectIcons,         // control, column, rows (one text each): the icon file each row shows
                       // in the column, "" for none
  ExpectPicture,       // control, column (0: the control itself), text: its display picture
  Observe,             // observe: looks at the moment and always holds (a state printed)
  ExpectAt,            // at: any expectation on the moment, whether a window waits or not (a
                       // file written, a report page shown); answers "" or what is wrong.
                       // Also checked after the procedure returned.
};

// What the procedure is doing when the script is consulted: the window that waits (or the
// innermost one), the message box or the stop message shown.
struct Moment {
  Window* window = nullptr;
  const MessageBox* box = nullptr;
  const std::string* stop = nullptr;
};

std::string_view stepKindName(StepKind kind);
// The kind named (case-insensitive, as stepKindName spells it); false when none.
bool stepKindFromName(std::string_view name, StepKind& out);
// Actions are the kinds listed before the expectations.
bool isAction(StepKind kind);

struct Step {
  StepKind kind = StepKind::Expect;
  std::string control;  // use label
  std::string text;
  bool flag = true;
  int row = 0;
  int column = 0;
  int key = 0;
  Mod mod = Mod::None;
  Zone zone = Zone::None;  // MouseDown: None = the header for row 0, else the data
  Button button = Button::None;
  // ExpectMessage: what is checked besides the text when given.
  std::optional<std::string> caption;
  std::optional<Icon> icon;
  std::optional<Button> buttons;
  std::optional<Button> defaultButton;  // the button Enter gives
  // ExpectRows: the columns checked, by the field they show ("RQU:NRO_RQU"); empty = the shown
  // columns in order.
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  // ExpectOpenFile: the lines the file opened last holds (blanks ending a line do not count).
  std::optional<std::vector<std::string>> lines;
  std::function<std::string(Window&)> check;     // Expect
  std::function<void(const Moment&)> observe;    // Observe
  std::function<std::string(const Moment&)> at;  // ExpectAt
};

// How the transcript and the failure messages name a step: press ?OK, type ?X "E001".
std::string describe(const Step& step);

}  // namespace rt
