// A control's handle in its window: its place in creation order, from 1. Handles are never
// reused while the window lives, so a destroyed control's handle stays invalid.
#pragma once

namespace rt {

using ControlId = int;
constexpr ControlId kNoControl = 0;

}  // namespace rt
