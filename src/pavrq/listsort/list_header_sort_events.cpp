// ListHeaderSort: the window's events. A left click is seen first as the window is about to
// report it (its key code is kept), then as the click reported: on a data row it moves the
// highlight, on a header cell it starts a press, which lays the region over the cell with the
// pressed look. The pointer leaving and re-entering the cell raises and presses the look again;
// releasing the button over the cell performs the click, anywhere else only hides the region.
#include <cstdlib>

#include "pavrq/listsort/header_cell.h"
#include "pavrq/listsort/list_header_sort.h"
#include "runtime/window/keys.h"

namespace pavrq {

namespace {

bool isLeftClick(int key) {
  return key == rt::kMouseLeft || key == rt::kShiftMouseLeft || key == rt::kCtrlMouseLeft;
}

bool isPointerEvent(rt::EventKind kind) {
  return kind == rt::EventKind::MouseRelease || kind == rt::EventKind::MouseEnter ||
         kind == rt::EventKind::MouseLeave || kind == rt::EventKind::MouseMove;
}

// Whether an event carries the pointer's position: sources that know it give it, the others
// leave both at 0, which no header cell's interior holds.
bool hasPosition(const rt::Event& e) {
  return e.x != 0 || e.y != 0;
}

}  // namespace

bool ListHeaderSort::TakeEvent(const rt::Event& e) {
  if (REGIONCONTROL == rt::kNoControl || !window_) return false;
  rt::Control* list = listControl();
  if (!list) return false;
  const rt::ListModel& m = list->list;

  // 1. The window is about to report a left click: keep its key code. The list has already
  // recorded the press (row, column, zone).
  if (e.kind == rt::EventKind::BeforeAlertKey && isLeftClick(e.key)) {
    LASTKEYCODE = e.key;
    return true;
  }
  if (e.kind == rt::EventKind::AlertKey && isLeftClick(e.key)) {
    const bool shown = window_->shown(LISTCONTROL);
    const bool onBorder = m.pressedZone == rt::Zone::ResizeBorder;
    // 2. A plain click on the list itself.
    if (e.key == rt::kMouseLeft && e.control == LISTCONTROL && shown) {
      if (m.pressedRow == 0 && !onBorder) {
        startPress(m.pressedColumn);
        MOUSEREGIONSTATUS = 1;
        LASTKEYCODE = e.key;
        return true;
      }
      if (m.pressedRow > 0) {
        // Reporting the click kept the list from moving its highlight; do it here.
        list->list.selected = m.pressedRow;
        raiseNewSelection();
        return true;
      }
    }
    // 3. Any left click with the pointer over the list's header band.
    const bool overBand = hasPosition(e) && laidOut(*list) ? overHeaderBand(*list, e.x, e.y)
                                                           : e.control == LISTCONTROL && e.row == 0;
    if (shown && overBand && !onBorder && m.pressedColumn > 0) {
      startPress(m.pressedColumn);
      MOUSEREGIONSTATUS = 1;
      LASTKEYCODE = e.key;
      return true;
    }
    return false;
  }
  // 4. The pointer while a press lasts. The region reports it; a display that keeps talking
  // to the list during the drag (as a script's headerClick does) reports it on the list.
  if (isPointerEvent(e.kind) &&
      (e.control == REGIONCONTROL || (e.control == LISTCONTROL && MOUSEREGIONSTATUS != 0)))
    takeRegionEvent(e);
  return false;
}

ListHeaderSort::Pointer ListHeaderSort::pointerOf(const rt::Event& e) const {
  const rt::Control* region = window_->get(REGIONCONTROL);
  const rt::Control* list = listControl();
  if (hasPosition(e) && region && list && laidOut(*list))
    return region->rect.contains(e.x, e.y) ? Pointer::Inside : Pointer::Outside;
  if (e.control == LISTCONTROL) {
    const bool onCell = e.kind != rt::EventKind::MouseLeave && e.row == 0 && e.column == SORTORDER;
    return onCell ? Pointer::Inside : Pointer::Outside;
  }
  // The region's own enter and move happen over it, its leave away from it; its release does
  // not say where the pointer is, so the state of the press decides.
  switch (e.kind) {
    case rt::EventKind::MouseEnter:
    case rt::EventKind::MouseMove:
      return Pointer::Inside;
    case rt::EventKind::MouseLeave:
      return Pointer::Outside;
    default:
      return Pointer::Unknown;
  }
}

void ListHeaderSort::pointerMoved(Pointer p) {
  if (MOUSEREGIONSTATUS == 2 && p == Pointer::Inside) {
    drawPressed();
    MOUSEREGIONSTATUS = 1;
  } else if (MOUSEREGIONSTATUS == 1 && p == Pointer::Outside) {
    drawRaised();
    MOUSEREGIONSTATUS = 2;
  }
}

void ListHeaderSort::takeRegionEvent(const rt::Event& e) {
  const Pointer p = pointerOf(e);
  if (e.kind != rt::EventKind::MouseRelease) {
    pointerMoved(p);
    return;
  }
  pointerMoved(p);
  if (MOUSEREGIONSTATUS == 1) {
    performClick();
  } else {
    drawRaised();
    hideRegion();
  }
  MOUSEREGIONSTATUS = 0;
  window_->select(LISTCONTROL);
}

bool ListHeaderSort::sortable(int c) {
  const rt::ListModel* m = listModel();
  const rt::Column* column = m ? m->column(c) : nullptr;
  // A hidden column has no cell to press.
  if (!column || column->width == 0) return false;
  return IsViewColumn(fieldLabelOf(c));
}

void ListHeaderSort::startPress(int c) {
  rt::Control* list = listControl();
  rt::Control* region = window_->get(REGIONCONTROL);
  if (!list || !region || !sortable(c)) return;
  SORTORDER = static_cast<int16_t>(c);
  region->rect = headerCell(*list, c);
  drawPressed();
  region->visible = true;
}

void ListHeaderSort::drawPressed() {
  if (outerBevel_ == Bevel::Lowered) return;
  outerBevel_ = innerBevel_ = Bevel::Lowered;
  shiftedColumn_ = SORTORDER;
  shiftHeaderOffset(+1);
}

void ListHeaderSort::drawRaised() {
  if (outerBevel_ == Bevel::Flat) return;
  outerBevel_ = innerBevel_ = Bevel::Flat;
  shiftHeaderOffset(-1);
  shiftedColumn_ = 0;
}

// Pressing moves the header text one unit to the right: a left or centred header's offset
// grows, a right or decimal one's shrinks. `by` is +1 to press, -1 to raise.
void ListHeaderSort::shiftHeaderOffset(int by) {
  rt::ListModel* m = listModel();
  rt::Column* c = m ? m->column(shiftedColumn_) : nullptr;
  if (!c) return;
  const bool fromLeft = c->justify == rt::Justify::Left || c->justify == rt::Justify::Center;
  c->headerOffset += fromLeft ? by : -by;
}

void ListHeaderSort::hideRegion() {
  if (rt::Control* region = window_->get(REGIONCONTROL)) region->visible = false;
}

void ListHeaderSort::performClick() {
  const rt::ListModel* m = listModel();
  const int c = m ? m->pressedColumn : 0;
  // A press that began on no column, or on one that cannot be sorted, changes nothing.
  if (!sortable(c)) {
    drawRaised();
    hideRegion();
    return;
  }
  SORTORDER = static_cast<int16_t>(c);
  hideRegion();

  switch (LASTKEYCODE) {
    case rt::kMouseLeft: {
      if (std::abs(PREVSORTORDER) == c)
        PREVSORTORDER = static_cast<int16_t>(-PREVSORTORDER);
      else
        PREVSORTORDER = static_cast<int16_t>(c);
      QUEUELISTSORT.clear();
      QUEUELISTSORT.add(SortColumn{c, PREVSORTORDER});
      break;
    }
    case rt::kCtrlMouseLeft: {
      bool found = false;
      for (SortColumn& sorted : QUEUELISTSORT) {
        if (sorted.LISTSORTCOLUMN != c) continue;
        sorted.PREVLISTSORTCOLUMN = -sorted.PREVLISTSORTCOLUMN;  // flips where it stands
        found = true;
        break;
      }
      if (!found) QUEUELISTSORT.add(SortColumn{c, c});
      break;
    }
    case rt::kShiftMouseLeft:
      Reset();
      ApplyOrder("");
      break;
    default:
      break;
  }
  applyHeaderSort();
  // A later plain click on this column flips it.
  if (std::abs(PREVSORTORDER) != c) PREVSORTORDER = static_cast<int16_t>(c);
  drawRaised();
  raiseNewSelection();
}

void ListHeaderSort::raiseNewSelection() {
  const rt::ListModel* m = listModel();
  rt::Event e = rt::Event::of(rt::EventKind::NewSelection, LISTCONTROL);
  // The row the list highlights: a browse reads a row number outside the page as paging.
  e.row = m ? m->selected : 0;
  window_->post(e);
}

}  // namespace pavrq
