/*
 * Builds the controls of a window and answers simple questions about them and their lists. The
 * factories go through make, which sets what the kinds have in common, and then fill in only the
 * fields their kind needs; the rest keep the defaults of Control. Nothing here reads a binding, so
 * the screen text of a bound control has to be filled in elsewhere. Rows and columns are counted
 * from 1, and lookups outside the range give an empty result.
 */
#include "runtime/window/control.h"

#include <algorithm>

namespace rt {

std::string_view controlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Prompt:
      return "prompt";
    case ControlKind::Entry:
      return "entry";
    case ControlKind::Text:
      return "text";
    case ControlKind::Check:
      return "check";
    case ControlKind::DropList:
      return "droplist";
    case ControlKind::Button:
      return "button";
    case ControlKind::List:
      return "list";
    case ControlKind::Sheet:
      return "sheet";
    case ControlKind::Tab:
      return "tab";
    case ControlKind::Group:
      return "group";
    case ControlKind::Region:
      return "region";
    case ControlKind::Progress:
      return "progress";
    case ControlKind::Image:
      return "image";
    case ControlKind::String:
      return "string";
  }
  // Reached only by a value that is none of the enumerators; the switch has no default.
  return "?";
}

Column column(std::string header, std::string picture, int width, std::string field,
              Justify justify) {
  Column c;
  c.header = std::move(header);
  c.picture = std::move(picture);
  c.width = width;
  c.justify = justify;
  c.field = std::move(field);
  return c;
}

std::string ListModel::headerText(int n) const {
  // Inside ListModel this name finds the member that looks up by number, not the free function
  // above that builds a column.
  const Column* c = column(n);
  return c ? c->header : std::string();
}

bool ListModel::setHeaderText(int n, std::string_view text) {
  Column* c = column(n);
  if (!c) return false;
  c->header = std::string(text);
  return true;
}

int ListModel::groupLevels(int n) const {
  // Both ends count as inside. With groups 2 to 5 and 3 to 4, column 3 is at level 2, column 2 at
  // level 1 and column 6 at level 0.
  return static_cast<int>(std::count_if(groups.begin(), groups.end(), [n](const ColumnGroup& g) {
    return n >= g.first && n <= g.last;
  }));
}

// A row with fewer cells than columns is filled up with empty texts. Widths 10, 0, 5 over the
// cells "A", "B" give "A", "", so a position in the result is not a column number once a column is
// hidden.
std::vector<std::string> ListModel::shownCells(int r) const {
  std::vector<std::string> cells;
  if (r < 1 || r > static_cast<int>(rows.size())) return cells;
  const ListRow& row = rows[r - 1];
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].width <= 0) continue;
    cells.push_back(i < row.cells.size() ? row.cells[i] : std::string());
  }
  return cells;
}

const ListRow* ListModel::selectedRow() const {
  // selected is a plain number that can outlast the rows it was set for, hence both bounds. The
  // pointer returned holds only until rows changes.
  if (selected < 1 || selected > static_cast<int>(rows.size())) return nullptr;
  return &rows[selected - 1];
}

std::vector<DropEntry> dropEntries(const std::vector<std::string>& texts) {
  std::vector<DropEntry> entries;
  entries.reserve(texts.size());
  for (const std::string& t : texts) entries.push_back({t, t});
  return entries;
}

namespace {

Control make(ControlKind kind, std::string use, std::string text = "", Binding binding = {}) {
  Control c;
  c.kind = kind;
  c.use = std::move(use);
  c.text = std::move(text);
  c.binding = std::move(binding);
  return c;
}

}  // namespace

Control Control::prompt(std::string use, std::string text) {
  return make(ControlKind::Prompt, std::move(use), std::move(text));
}

Control Control::entry(std::string use, std::string picture, Binding binding) {
  Control c = make(ControlKind::Entry, std::move(use), "", std::move(binding));
  c.picture = std::move(picture);
  return c;
}

Control Control::textBox(std::string use, Binding binding) {
  return make(ControlKind::Text, std::move(use), "", std::move(binding));
}

Control Control::check(std::string use, std::string text, Binding binding, std::string trueValue,
                       std::string falseValue) {
  Control c = make(ControlKind::Check, std::move(use), std::move(text), std::move(binding));
  c.trueValue = std::move(trueValue);
  c.falseValue = std::move(falseValue);
  // The box starts out unchecked, showing its false value, until something sets the screen.
  c.screen = c.falseValue;
  return c;
}

Control Control::dropList(std::string use, std::vector<DropEntry> entries, Binding binding,
                          bool editable) {
  Control c = make(ControlKind::DropList, std::move(use), "", std::move(binding));
  c.entries = std::move(entries);
  c.editable = editable;
  return c;
}

Control Control::button(std::string use, std::string text) {
  return make(ControlKind::Button, std::move(use), std::move(text));
}

Control Control::listBox(std::string use, std::vector<Column> columns) {
  Control c = make(ControlKind::List, std::move(use));
  c.list.columns = std::move(columns);
  // A list model by itself has header height 0; a list box starts with one header line.
  c.list.headerHeight = 1;
  return c;
}

Control Control::sheet(std::string use) {
  return make(ControlKind::Sheet, std::move(use));
}

Control Control::tab(std::string use, std::string text) {
  return make(ControlKind::Tab, std::move(use), std::move(text));
}

Control Control::group(std::string use, std::string text) {
  return make(ControlKind::Group, std::move(use), std::move(text));
}

Control Control::region(std::string use, Rect rect) {
  Control c = make(ControlKind::Region, std::move(use));
  c.rect = rect;
  return c;
}

Control Control::progress(std::string use, Binding binding) {
  return make(ControlKind::Progress, std::move(use), "", std::move(binding));
}

Control Control::image(std::string use, std::string file) {
  return make(ControlKind::Image, std::move(use), std::move(file));
}

Control Control::displayText(std::string use, std::string text, Binding binding,
                             std::string picture) {
  Control c = make(ControlKind::String, std::move(use), std::move(text), std::move(binding));
  c.picture = std::move(picture);
  // Fixed text is shown at once. With a binding the screen stays empty here, since the text has to
  // come from the variable.
  if (!c.binding.bound()) c.screen = c.text;
  return c;
}

bool Control::isInput() const {
  return kind == ControlKind::Entry || kind == ControlKind::Text || kind == ControlKind::Check ||
         kind == ControlKind::DropList;
}

// Goes by kind alone; visible and enabled are not looked at.
bool Control::takesFocus() const {
  return isInput() || kind == ControlKind::Button || kind == ControlKind::List;
}

const DropEntry* Control::entryWithValue(std::string_view v) const {
  // Trailing blanks do not count, so a variable holding "1   " finds the entry with value "1".
  // With duplicate values the first entry wins.
  for (const DropEntry& e : entries)
    if (equalText(e.value, v)) return &e;
  return nullptr;
}

const DropEntry* Control::entryWithText(std::string_view t) const {
  // Unlike the search by value, this compares exactly: "Global " does not find "Global". The
  // pointer is into entries and holds only while that vector is unchanged.
  for (const DropEntry& e : entries)
    if (e.text == t) return &e;
  return nullptr;
}

bool Control::checked() const {
  // An exact comparison, so any screen text other than the true value counts as unchecked, even
  // one that differs by a trailing blank.
  return screen == trueValue;
}

}  // namespace rt
