// The controls of a headless window: what each one holds, without any drawing. A Control is
// plain data owned by its Window; the window's operations (focus, values, events) work on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window/binding.h"
#include "runtime/window/control_id.h"
#include "runtime/window/event.h"
#include "runtime/window/key_set.h"

namespace rt {

enum class ControlKind {
  Prompt,    // the text before a field
  Entry,     // one-line field
  Text,      // multi-line field
  Check,     // check box: its screen value is its true or its false value
  DropList,  // entries to choose from; editable ones also take any typed text
  Button,
  List,
  Sheet,     // holds tabs
  Tab,       // holds the controls shown on it
  Group,     // a frame around controls
  Region,    // a rectangle that reports mouse events
  Progress,  // a progress bar over a number
  Image,     // text = the image file
  String,    // display-only text, fixed or from a variable
};

std::string_view controlKindName(ControlKind kind);

// Position and size in the window's layout units. The model does not interpret them; the list
// header sort places its pressed cell with them and a front end may lay out by them.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

enum class Justify { Left, Right, Center, Decimal };

struct Column {
  std::string header;   // as shown; the header sort rewrites it ("Descripción[+]")
  std::string picture;  // of the cells ("@s20", "@n-18.2", "@d6")
  int width = 0;        // in characters; 0 = a hidden column
  Justify justify = Justify::Left;
  int headerOffset = 0;  // offset of the header text within its justification
  std::string field;     // label of the row-list field the column shows ("GSAP:UPG")
  int fieldNo = 0;       // number of that field in the row list
};

// The usual column: header, picture, width in characters and the row-list field it shows.
Column column(std::string header, std::string picture, int width, std::string field = "",
              Justify justify = Justify::Left);

// A header line above a run of columns; groups may nest (a group inside a group's columns).
struct ColumnGroup {
  std::string header;
  int first = 0, last = 0;  // 1-based column numbers, inclusive
};

// A row of the page a list shows: one formatted text per column (hidden columns included) and
// an id the list's owner chooses to find the record again.
struct ListRow {
  std::vector<std::string> cells;
  int64_t id = 0;
  // The icon of each cell, a 1-based number into the list's icons (0 = none); empty when the
  // row shows none.
  std::vector<int> icons = {};
};

// An entry of a list's popup menu: its text and the key the list takes for it.
struct PopupEntry {
  std::string text;
  int key = 0;
};

struct ListModel {
  std::vector<Column> columns;
  std::vector<ColumnGroup> groups;
  std::vector<ListRow> rows;
  int selected = 0;  // 1-based, as the system counts; 0 = no row
  int headerHeight = 0;
  bool verticalScroll = false;
  // The last mouse press on the list: row 0 = the header band.
  int pressedRow = 0, pressedColumn = 0;
  Zone pressedZone = Zone::None;
  // The icon files the cells may show, numbered from 1 ("BoxOn.ico").
  std::vector<std::string> icons = {};
  // What the list's popup menu offers now (empty: no menu).
  std::vector<PopupEntry> popup;

  // Columns are numbered from 1 in display order.
  bool hasColumn(int n) const { return n >= 1 && n <= static_cast<int>(columns.size()); }
  Column* column(int n) { return hasColumn(n) ? &columns[n - 1] : nullptr; }
  const Column* column(int n) const { return hasColumn(n) ? &columns[n - 1] : nullptr; }
  // "" for a column that does not exist.
  std::string headerText(int n) const;
  bool setHeaderText(int n, std::string_view text);
  // How many groups column n sits in: 0 outside any group.
  int groupLevels(int n) const;
  // The cells of row r (1-based) under the columns that are shown (width above 0).
  std::vector<std::string> shownCells(int r) const;
  const ListRow* selectedRow() const;
};

struct DropEntry {
  std::string text;   // what the user sees and picks
  std::string value;  // what goes into the variable
};
// Entries whose value is their text ("Global", "Por Item").
std::vector<DropEntry> dropEntries(const std::vector<std::string>& texts);

struct Control {
  ControlId id = kNoControl;
  ControlId parent = kNoControl;  // the tab, sheet or group it sits in
  ControlKind kind = ControlKind::Prompt;
  std::string use;      // "?RQU:BODEGA", "?Button11", "?Browse:1"
  std::string text;     // caption, prompt text or button text
  std::string picture;  // how the variable shows on screen
  Binding binding;
  std::string screen;  // what the screen shows now (typed text not yet accepted included)
  bool visible = true;
  bool enabled = true;
  bool required = false;
  bool readOnly = false;
  std::string tip;
  Rect rect;
  KeySet alertKeys;  // keys this control reports besides the window's

  std::string trueValue = "1", falseValue;  // check boxes
  std::vector<DropEntry> entries;           // drop lists
  bool editable = false;                    // drop lists that take any text
  ListModel list;                           // lists
  ControlId selectedTab = kNoControl;       // sheets
  int low = 0, high = 100;                  // progress bars

  static Control prompt(std::string use, std::string text);
  static Control entry(std::string use, std::string picture, Binding binding);
  static Control textBox(std::string use, Binding binding);
  static Control check(std::string use, std::string text, Binding binding,
                       std::string trueValue = "1", std::string falseValue = "");
  static Control dropList(std::string use, std::vector<DropEntry> entries, Binding binding,
                          bool editable = false);
  static Control button(std::string use, std::string text);
  static Control listBox(std::string use, std::vector<Column> columns);
  static Control sheet(std::string use);
  static Control tab(std::string use, std::string text);
  static Control group(std::string use, std::string text);
  static Control region(std::string use, Rect rect);
  static Control progress(std::string use, Binding binding);
  static Control image(std::string use, std::string file);
  // A display-only text: fixed when the binding is empty, else the variable by the picture.
  static Control displayText(std::string use, std::string text, Binding binding = {},
                             std::string picture = "");

  Control& withTip(std::string t) {
    tip = std::move(t);
    return *this;
  }
  Control& withRect(Rect r) {
    rect = r;
    return *this;
  }
  Control& withPicture(std::string p) {
    picture = std::move(p);
    return *this;
  }

  // Kinds whose screen value the user edits and whose variable accepting sets.
  bool isInput() const;
  // Kinds that can hold the focus.
  bool takesFocus() const;
  // Drop lists: the entry whose value (or text) is v; nullptr when none.
  const DropEntry* entryWithValue(std::string_view v) const;
  const DropEntry* entryWithText(std::string_view t) const;
  // Check boxes: whether the screen shows the true value.
  bool checked() const;
};

}  // namespace rt
