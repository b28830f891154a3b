// A browse list: a BrowseView shown in a list control of a window, with its paging, locators,
// the highlighted row and the insert / change / delete / select actions.
//
// The list shows one page of the view (pageSize() rows). Each cell is the column's field label
// ("RQU:NRO_RQU", or a bound name such as "LOC:EXIST") formatted by the column's picture, read
// while the row and what the fill hook read are in the buffers. The list keeps a copy of each
// row's record, so a new highlight puts the row back into the buffer without reading it (the
// fill hook runs again for it, so related tables and computed values follow); change and
// delete read the highlighted row again by primary key, so the form works on what the table
// holds and the table layer knows which row to rewrite.
//
// Paging is asked for with keys reported on the list control (browse_key below) or by moving
// the highlight past the last row (NewSelection with a row after the last) or before the first
// (row 0): the web front end asks for "more rows" that way. docs/browse.md has the details.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/component.h"
#include "classlib/list_cells.h"
#include "classlib/view.h"
#include "classlib/window_manager.h"
#include "runtime/expr/resolver.h"
#include "runtime/window/keys.h"

namespace classlib {

// Keys a browse list reports on its list control, numbered as the system numbers keys.
namespace browse_key {
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kEnter = rt::kEnterKey;        // select under a select request, else change
constexpr int kExport = rt::kCtrlKey + 'E';  // Ctrl+E: the rows as a CSV file
}  // namespace browse_key

enum class BrowseAction { Insert, Change, Delete, Select, Export };

// The use labels of a list's buttons ("?Insert:3"); an empty label for a button it lacks.
struct BrowseButtons {
  std::string insert, change, remove, select;
};

class BrowseList : public Component {
 public:
  // `listUse` names the list control of the manager's window ("?Browse:1").
  BrowseList(WindowManager& manager, std::string_view listUse, BrowseView& view);

  BrowseView& view() { return view_; }
  rt::ControlId control() const { return list_; }
  // The list control's model: its columns (with their field labels) and the rows shown.
  rt::ListModel& model();

  void setPageSize(int rows) { pageSize_ = rows < 1 ? 1 : rows; }
  int pageSize() const { return pageSize_; }
  // Where the cells' names are looked up; the view's names (its fields, then the procedure's
  // names) unless set.
  void setNames(rt::expr::Resolver* names) { names_ = names; }

  // The buttons, and the child procedure that inserts, changes and deletes: the manager's
  // run(childNumber, request).
  void setButtons(BrowseButtons buttons, int childNumber);
  // The entry field of an entry locator: accepting it positions the list on its text.
  void setEntryLocator(std::string_view entryUse);

  // Actions switched off do nothing from their button, their key or the popup menu.
  bool insertEnabled = true;
  bool changeEnabled = true;
  bool deleteEnabled = true;
  // Whether the list offers its popup menu (the frame removes it).
  bool popupMenu = true;
  // The entries the popup menu offers now; choosing one is perform(action). Export is not
  // among them: it changes nothing, so every list offers it (menuEntries) whatever the rights.
  std::vector<BrowseAction> popupActions() const;
  // The popup menu as the list control shows it: popupActions(), then "Exportar".
  std::vector<rt::PopupEntry> menuEntries() const;
  // Insert: the buffer is cleared (range values kept) and the child runs with the insert
  // request. Change / delete: the highlighted row is read again and the child runs with the
  // change / delete request. After a completed child the page is read again at the row the
  // buffer holds (after a delete, where the row stood); after a cancelled one the highlighted
  // row is put back into the buffer. Select (only under the select request) closes the window
  // completed with the highlighted row in the buffer. Export writes every row the list selects
  // as a CSV file and opens it (list_export.h). Answers Notify when it handled the action.
  Level perform(BrowseAction action);

  // --- Paging and positions; each shows the page read (failures are reported to the user and
  // answered). ---
  db::Status pageDown();
  db::Status pageUp();
  db::Status home();
  db::Status end();
  db::Status locate(std::string_view value);
  // The page again from its first row; the highlighted row stays highlighted while it is there.
  db::Status reload();
  // Chooses designed sort order n (a tab of the window), keeping the highlighted row in view.
  db::Status setOrder(int n);
  // The header sort's order expression (empty: back to the designed order), keeping the
  // highlighted row in view.
  db::Status applyOrder(std::string_view expression);
  db::Status resetSort() { return applyOrder(""); }

  // --- The highlighted row, counted from 1 (0 when the page is empty). ---
  int selected() const;
  // Highlights row n of the page and puts it into the buffer; the selection hooks run.
  bool select(int row);
  const ViewRow* selectedRow() const;
  // Puts the highlighted row back into the buffer (after something else read the view's table).
  void restoreHighlight() { takeRow(selected() - 1); }
  // Runs after each new highlight and after each page read (the lists that follow this one).
  void onNewSelection(std::function<void()> hook) { hooks_.push_back(std::move(hook)); }
  // This list follows `upper`: each time upper's highlight moves, `prime` puts the values the
  // range needs into this list's buffer (RQUI:CNSRQU = RQU:CNSRQU), the range takes them and
  // the first page is read.
  void follow(BrowseList& upper, std::function<void()> prime);

  // --- Component. ---
  void open() override;
  void ask() override;
  Level takeEvent(const rt::Event& e) override;
  void reset(bool force) override;

  const db::Status& lastStatus() const { return last_; }

 private:
  // Puts the view's page into the list control; a failed read is reported to the user.
  db::Status fillModel(db::Status read);
  // Highlights row n (clamped to the page), puts it into the buffer and runs the hooks.
  void highlight(int row);
  db::Status show(db::Status read, int row);
  int rowCount() const;
  int locatedRow() const;
  // The cells of the row in the buffer, written over `out` (its strings keep their room).
  void cells(std::vector<std::string>& out);
  void takeRow(int index);
  // Runs the child on the highlighted row under `request` (change or delete).
  Level runOnRow(uint8_t request);
  // Enter, or a double click: select under the select request, else change.
  Level enter();
  void refollow();
  void allowStepKeys();
  Level handleKey(int key);

  WindowManager& manager_;
  BrowseView& view_;
  rt::ControlId list_;
  rt::expr::Resolver* names_ = nullptr;
  ListCells cells_;
  int pageSize_ = 20;
  int child_ = 0;
  rt::ControlId insertButton_ = rt::kNoControl, changeButton_ = rt::kNoControl,
                deleteButton_ = rt::kNoControl, selectButton_ = rt::kNoControl;
  rt::ControlId entryLocator_ = rt::kNoControl;
  std::vector<std::function<void()>> hooks_;
  std::function<void()> prime_;
  bool opened_ = false;
  int64_t serial_ = 0;
  db::Status last_;
};

}  // namespace classlib
