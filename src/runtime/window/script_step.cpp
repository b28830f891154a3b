/*
 * Translates step kinds to script names and back through one table, and writes a step as a single
 * line of text. That line starts from the kind's name, with a tick step as the exception, and adds
 * the fields that matter for the kind. A new kind therefore needs a row in the table and a case in
 * the switch. No state is kept between calls.
 */
#include "runtime/window/script_step.h"

#include "runtime/text.h"

namespace rt {

namespace {

// One row of the table that both lookups search from the top. A kind without a row is written as
// "?" and cannot be reached by name.
struct KindName {
  StepKind kind;
  std::string_view name;
};

// The names are those of the ScriptDisplay calls that build the steps.
constexpr KindName kKinds[] = {
    {StepKind::Type, "type"},
    {StepKind::Check, "check"},
    {StepKind::Press, "press"},
    {StepKind::Focus, "focus"},
    {StepKind::PickRow, "pickRow"},
    {StepKind::SelectTab, "selectTab"},
    {StepKind::AlertKey, "alertKey"},
    {StepKind::MouseDown, "mouseDown"},
    {StepKind::MouseUp, "mouseUp"},
    {StepKind::MouseEnter, "mouseEnter"},
    {StepKind::MouseLeave, "mouseLeave"},
    {StepKind::MouseMove, "mouseMove"},
    {StepKind::Tick, "tick"},
    {StepKind::CloseWindow, "closeWindow"},
    {StepKind::Answer, "answer"},
    {StepKind::GoOn, "goOn"},
    {StepKind::End, "end"},
    {StepKind::Window, "window"},
    {StepKind::ExpectValue, "expectValue"},
    {StepKind::ExpectText, "expectText"},
    {StepKind::ExpectEnabled, "expectEnabled"},
    {StepKind::ExpectHidden, "expectHidden"},
    {StepKind::ExpectRequired, "expectRequired"},
    {StepKind::ExpectFocus, "expectFocus"},
    {StepKind::ExpectTip, "expectTip"},
    {StepKind::ExpectRows, "expectRows"},
    {StepKind::ExpectRowCount, "expectRowCount"},
    {StepKind::ExpectSelected, "expectSelected"},
    {StepKind::ExpectHeader, "expectHeader"},
    {StepKind::ExpectMessage, "expectMessage"},
    {StepKind::ExpectStop, "expectStop"},
    {StepKind::ExpectClipboard, "expectClipboard"},
    {StepKind::ExpectOpenFile, "expectOpenFile"},
    {StepKind::Expect, "expect"},
    {StepKind::ExpectRefused, "expectRefused"},
    {StepKind::ExpectEntries, "expectEntries"},
    {StepKind::ExpectGroups, "expectGroups"},
    {StepKind::ExpectHeaderOffset, "expectHeaderOffset"},
    {StepKind::ExpectPopup, "expectPopup"},
    {StepKind::ExpectIcons, "expectIcons"},
    {StepKind::ExpectPicture, "expectPicture"},
    {StepKind::Observe, "show"},
    {StepKind::ExpectAt, "expectAt"},
};

std::string quoted(std::string_view s) {
  std::string r = "\"";
  r += s;
  r += '"';
  return r;
}

// The result starts with a blank, so callers append it straight after the control's label.
std::string where(const Step& s) {
  return " row " + std::to_string(s.row) + " column " + std::to_string(s.column);
}

}  // namespace

// The view points at a string literal, so it stays valid after the call.
std::string_view stepKindName(StepKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

// Both sides are put in upper case before they are compared. The table's spelling decides, not the
// enumerator's: "SHOW" gives Observe, while "observe" finds nothing. When no row matches, `out`
// keeps the value it had.
bool stepKindFromName(std::string_view name, StepKind& out) {
  const std::string wanted = upper(name);
  for (const KindName& k : kKinds) {
    if (upper(k.name) == wanted) {
      out = k.kind;
      return true;
    }
  }
  return false;
}

bool isAction(StepKind kind) {
  // Depends on the order of the enumerators, with End as the last action. An action declared after
  // End would count as an expectation, and an expectation declared before it as an action.
  return kind <= StepKind::End;
}

std::string describe(const Step& s) {
  std::string d(stepKindName(s.kind));
  // There is no default label, so a compiler can warn when a new kind has no case here.
  switch (s.kind) {
    case StepKind::Type:
    case StepKind::ExpectValue:
    case StepKind::ExpectText:
    case StepKind::ExpectTip:
      return d + " " + s.control + " " + quoted(s.text);
    case StepKind::Check:
      // The flag picks the verb and the table's name is not used: with flag false, ?X gives
      // "uncheck ?X".
      return (s.flag ? "check " : "uncheck ") + s.control;
    case StepKind::Press:
    case StepKind::Focus:
    case StepKind::SelectTab:
    case StepKind::MouseLeave:
    case StepKind::ExpectFocus:
    case StepKind::ExpectRefused:
      return d + " " + s.control;
    case StepKind::ExpectEntries:
    case StepKind::ExpectGroups:
    case StepKind::ExpectPopup:
      // Gives the number of entries and not their texts: three of them on ?L read "expectPopup ?L
      // (3)".
      return d + " " + s.control + " (" + std::to_string(s.rows.size()) + ")";
    case StepKind::ExpectHeaderOffset:
      // The row field carries the offset for this kind, so column 2 with offset 5 reads
      // "expectHeaderOffset ?L 2 5".
      return d + " " + s.control + " " + std::to_string(s.column) + " " + std::to_string(s.row);
    case StepKind::ExpectIcons:
      return d + " " + s.control + " column " + std::to_string(s.column) + " (" +
             std::to_string(s.rows.size()) + ")";
    case StepKind::ExpectEnabled:
    case StepKind::ExpectHidden:
    case StepKind::ExpectRequired:
      // True is a step's default and goes unsaid; false is spelled out, as in "expectHidden ?X
      // false".
      return d + " " + s.control + (s.flag ? "" : " false");
    case StepKind::PickRow:
    case StepKind::ExpectRowCount:
    case StepKind::ExpectSelected:
      // For a row count the row field holds the count itself.
      return d + " " + s.control + " " + std::to_string(s.row);
    case StepKind::AlertKey:
      return d + " " + std::to_string(s.key);
    case StepKind::MouseDown:
      d += " " + s.control + where(s);
      // Modifier and zone follow the position: "mouseDown ?L row 3 column 2 Shift".
      if (s.mod == Mod::Shift) d += " Shift";
      if (s.mod == Mod::Ctrl) d += " Ctrl";
      if (s.zone == Zone::ResizeBorder) d += " on the resize border";
      return d;
    case StepKind::MouseUp:
    case StepKind::MouseEnter:
    case StepKind::MouseMove:
      return d + " " + s.control + where(s);
    case StepKind::Answer:
      return d + " " + std::string(buttonName(s.button));
    case StepKind::Window:
    case StepKind::ExpectStop:
    case StepKind::ExpectClipboard:
      return d + " " + quoted(s.text);
    case StepKind::ExpectOpenFile:
      // Name and line count are independent. Flag false without lines leaves the bare kind name;
      // both together read like "expectOpenFile "a.txt" (2 lines)".
      if (s.flag) d += " " + quoted(s.text);
      if (s.lines) d += " (" + std::to_string(s.lines->size()) + " lines)";
      return d;
    case StepKind::ExpectRows:
      // Without named columns the middle part drops out: "(3 rows)" instead of "(3 rows of 2
      // columns)".
      return d + " " + s.control + " (" + std::to_string(s.rows.size()) + " rows" +
             (s.columns.empty() ? "" : " of " + std::to_string(s.columns.size()) + " columns") +
             ")";
    case StepKind::ExpectHeader:
      return d + " " + s.control + " " + std::to_string(s.column) + " " + quoted(s.text);
    case StepKind::ExpectPicture:
      // Column 0 stands for the control itself, so no number is written for it.
      return d + " " + s.control + (s.column ? " " + std::to_string(s.column) : "") + " " +
             quoted(s.text);
    case StepKind::ExpectMessage:
      d += " " + quoted(s.text);
      // The optional parts appear just when the step sets them, so the line tells a check on the
      // text alone from a stricter one.
      if (s.caption) d += " caption " + quoted(*s.caption);
      if (s.icon) d += " icon " + std::string(iconName(*s.icon));
      if (s.buttons) d += " buttons " + buttonsName(*s.buttons);
      if (s.defaultButton) d += " default " + std::string(buttonName(*s.defaultButton));
      return d;
    case StepKind::Tick:
    case StepKind::CloseWindow:
    case StepKind::GoOn:
    case StepKind::End:
    case StepKind::Expect:
    case StepKind::Observe:
      return d;
    case StepKind::ExpectAt:  // the text says what is expected
      return s.text.empty() ? d : d + " " + s.text;
  }
  return d;
}

}  // namespace rt
