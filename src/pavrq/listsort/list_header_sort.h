// ListHeaderSort: sorting a list by its column headers. A plain left click on a header sorts by
// that column and flips its direction on the next click, a Ctrl+left click adds the column to a
// sort over several columns (or flips it where it stands), a Shift+left click drops the header
// sort. Sorted headers carry a mark: "Descripción[+]" alone, "Fecha[-2]" as the second of
// several. While the button is held on a header cell the cell looks pressed, like a push
// button; the sort happens when the button is released over the same cell.
//
// One instance per list. It knows nothing of tables: it works on the list's columns, its row
// list (whose fields bear the labels of the view's fields), the browse's view and the primary
// key of the browse's main table, and hands the order expression it builds to ApplyOrder,
// which a browse implements (BrowseHeaderSort does it for a classlib::BrowseList). Nothing is
// kept between runs.
//
// The fields keep the names the module has always used for them:
//   LISTQUEUE              the row list                 QUEUELISTHEADER   headers saved at Init
//   LISTCONTROL            the list control              QUEUELISTSORT     the sorted columns
//   REGIONCONTROL          the pressed-cell region (0 while not set up)
//   SORTORDER              the column clicked last (columns count from 1 in display order)
//   PREVSORTORDER          the single-column toggle: +n ascending, -n descending, 0 none
//   MOUSEREGIONSTATUS      0 idle, 1 pressed over the cell, 2 pressed with the pointer outside
//   LASTKEYCODE            the last left click: 1 plain, 257 Shift, 513 Ctrl
//   VIEW, PK               the browse's view and its main table's primary key (may be null)
//   DISABLENONVIEWCOLUMNS  only columns showing a field of VIEW can be sorted
//   NOCASE                 text columns sort ignoring case
// They are plain data for a procedure to read; the operations below keep them consistent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "classlib/view.h"
#include "db/decl.h"
#include "pavrq/listsort/row_list.h"
#include "runtime/queue.h"
#include "runtime/text.h"
#include "runtime/window/event.h"
#include "runtime/window/window.h"

namespace pavrq {

// The use label of the region that the header sort of list `listUse` lays over a pressed
// header cell: "?Browse:1" has "?HeaderSort:Browse:1".
std::string headerSortRegionUse(std::string_view listUse);

// A region's bevel: flat, or lowered for the pressed look.
enum class Bevel { Flat, Lowered };

class ListHeaderSort {
 public:
  // QUEUELISTHEADER: a column's header as designed and the row-list field it shows.
  struct SavedHeader {
    rt::Text<512> LISTHEADERTEXT;
    int32_t FIELDNO = 0;
  };
  // QUEUELISTSORT: a sorted column; PREVLISTSORTCOLUMN is the column negated when descending.
  struct SortColumn {
    int32_t LISTSORTCOLUMN = 0;
    int32_t PREVLISTSORTCOLUMN = 0;
    bool descending() const {
      return PREVLISTSORTCOLUMN < 0 && -PREVLISTSORTCOLUMN == LISTSORTCOLUMN;
    }
  };

  // The longest order expression built; a term that would not fit is left out.
  static constexpr size_t kMaxExpression = 10240;
  // Only this much of a column's picture tells its kind.
  static constexpr size_t kPictureExamined = 10;

  ListHeaderSort() = default;
  ListHeaderSort(const ListHeaderSort&) = delete;
  ListHeaderSort& operator=(const ListHeaderSort&) = delete;
  // Leaves the window alone: Dispose is what takes the region away, while the window lives.
  virtual ~ListHeaderSort() = default;

  // Sets the instance up once: the region (1 by 1, hidden, flat) next to the list, the headers
  // as designed, plain left click reported on the list. `view` and `pk` are kept when given.
  // A second call on an instance that is set up does nothing.
  void Init(RowList& rows, rt::Window& window, rt::ControlId list,
            const classlib::BrowseView* view = nullptr, const db::Key* pk = nullptr);
  // Makes the window report Shift+left click and Ctrl+left click as alert keys.
  void AddAlerts();
  // Offers the window's event; true when the instance has taken it (the window's handling of
  // the event then ends). Takes nothing while not set up.
  bool TakeEvent(const rt::Event& e);
  // Headers back as designed, no single-column toggle, no sorted columns. The browse's order
  // is not touched (ApplyOrder is not called).
  void Reset();
  // Headers back as designed, both lists released, the region destroyed; REGIONCONTROL is 0
  // afterwards, so Init may set the instance up again.
  void Dispose();

  // The term of one column: sign + "UPPER(" + label + ")" for a text column when NOCASE is set,
  // else sign + label. The picture's kind is the character after its "@" (upper-cased): "N",
  // "T", "D" and "E" are numbers, times, dates and scientific numbers; anything else, an empty
  // picture and one without "@", is text.
  virtual std::string SortTerm(std::string_view picture, std::string_view label,
                               std::string_view sign);
  // Hands the order expression to the browse; an empty text asks it for its own order back.
  // The base does nothing: a list that is not a browse only has its row list sorted.
  virtual void ApplyOrder(std::string_view expression);
  // Whether a column showing this field may be sorted: the label is not empty and either there
  // is no VIEW, or DISABLENONVIEWCOLUMNS is clear, or the label is one of the view's fields
  // (ignoring case).
  virtual bool IsViewColumn(std::string_view label);

  // --- The component's state (see the mapping above). ---
  RowList* LISTQUEUE = nullptr;
  rt::Queue<SavedHeader> QUEUELISTHEADER;
  rt::Queue<SortColumn> QUEUELISTSORT;
  rt::ControlId LISTCONTROL = rt::kNoControl;
  rt::ControlId REGIONCONTROL = rt::kNoControl;
  int16_t SORTORDER = 0;
  int16_t PREVSORTORDER = 0;
  uint8_t MOUSEREGIONSTATUS = 0;
  int32_t LASTKEYCODE = 0;
  const classlib::BrowseView* VIEW = nullptr;
  const db::Key* PK = nullptr;
  bool DISABLENONVIEWCOLUMNS = false;
  bool NOCASE = false;

  // The region's bevels: both lowered while the pressed look is drawn.
  Bevel outerBevel() const { return outerBevel_; }
  Bevel innerBevel() const { return innerBevel_; }

 protected:
  rt::Window* window() const { return window_; }

 private:
  // --- Column lookups, all by the row-list field a column shows. ---
  rt::Control* listControl() const;
  rt::ListModel* listModel() const;
  // The row-list field column n shows: its fieldNo, or its own cell when none is given.
  int fieldNoOf(int n) const;
  const SavedHeader* savedEntry(int n) const;
  // Upper-cased label of column n's field; "" for no column, or one not saved at Init.
  std::string fieldLabelOf(int n) const;
  std::string savedHeaderText(int n) const;
  void restoreHeaders();

  // --- Events (list_header_sort_events.cpp). ---
  // A column that is shown and whose field IsViewColumn accepts.
  bool sortable(int c);
  // Lays the region over column c's header cell with the pressed look; nothing for a column
  // that cannot be sorted.
  void startPress(int c);
  void takeRegionEvent(const rt::Event& e);
  // Whether an event says the pointer is over the pressed cell; unknown when it does not tell.
  enum class Pointer { Inside, Outside, Unknown };
  Pointer pointerOf(const rt::Event& e) const;
  void pointerMoved(Pointer p);
  void drawPressed();
  void drawRaised();
  void shiftHeaderOffset(int by);
  void hideRegion();
  void performClick();
  void raiseNewSelection();

  // --- The order (list_header_sort.cpp). ---
  void applyHeaderSort();

  rt::Window* window_ = nullptr;
  Bevel outerBevel_ = Bevel::Flat;
  Bevel innerBevel_ = Bevel::Flat;
  int shiftedColumn_ = 0;  // the column whose header text the pressed look moved
};

}  // namespace pavrq
