// Where a list's header cells lie, for the region the header sort lays over the cell that is
// pressed. Positions are the window's layout units, as in rt::Rect; a column's width counts
// characters, each kUnitsPerCharacter units wide.
#pragma once

#include "runtime/window/control.h"

namespace pavrq {

inline constexpr int kUnitsPerCharacter = 4;
// How far the pressed cell stays from the list's right edge, which holds the vertical scroll
// bar when the list has one, or only its border.
inline constexpr int kScrollBarMargin = 20;
inline constexpr int kBorderMargin = 3;

// Whether the list has a layout at all: a list without a size gives no positions to test a
// pointer against, and the header sort then goes by the cell an event names.
bool laidOut(const rt::Control& list);

// The header cell of column n (from 1): the whole header band for a column in no group; inside
// groups the band is divided into equal lines, one per header level (each group's line above,
// the column's own at the bottom), and the cell is the column's own line. Its right edge never
// passes the list's width less the scroll-bar margin (or the border margin without a scroll
// bar). Hidden columns take no room.
rt::Rect headerCell(const rt::Control& list, int n);

// Whether a point lies inside the list horizontally and inside its header band vertically.
bool overHeaderBand(const rt::Control& list, int x, int y);

}  // namespace pavrq
