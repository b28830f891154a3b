/*
 * Derives a header cell's rectangle from the list's position, column widths and group levels, and
 * tests points against the header band.
 */
#include "pavrq/listsort/header_cell.h"

#include <algorithm>

namespace pavrq {

bool laidOut(const rt::Control& list) {
  return list.rect.width > 0 && list.list.headerHeight > 0;
}

rt::Rect headerCell(const rt::Control& list, int n) {
  const rt::ListModel& m = list.list;
  rt::Rect cell{list.rect.x, list.rect.y, 0, m.headerHeight};
  if (!m.hasColumn(n)) return cell;
  for (int i = 1; i < n; ++i) cell.x += std::max(0, m.column(i)->width) * kUnitsPerCharacter;
  cell.width = std::max(0, m.column(n)->width) * kUnitsPerCharacter;

  const int levels = m.groupLevels(n);
  if (levels > 0) {
    // With height 30 and two group levels, each line is 10 high and the cell starts 20 down.
    const int line = std::max(1, m.headerHeight / (levels + 1));
    cell.y += levels * line;
    cell.height = line;
  }
  if (list.rect.width > 0) {
    const int margin = m.verticalScroll ? kScrollBarMargin : kBorderMargin;
    const int right = list.rect.x + list.rect.width - margin;
    // Clips at the right edge: with right at 180, a cell at 170 of width 40 keeps 10, and one
    // starting at 190 gets 0.
    cell.width = std::max(0, std::min(cell.x + cell.width, right) - cell.x);
  }
  return cell;
}

bool overHeaderBand(const rt::Control& list, int x, int y) {
  const rt::Rect& r = list.rect;
  return x >= r.x && x <= r.x + r.width - 1 && y >= r.y && y <= r.y + list.list.headerHeight - 1;
}

}  // namespace pavrq
