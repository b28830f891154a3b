// The two lists a procedure's frame fills while it applies its screen settings and control
// restrictions, and hands to the rights-definition window (KEO045) on Alt+F12.
#pragma once

#include "runtime/text.h"

namespace keoserv {

// A control that can be restricted: "?RQU:BODEGA", "?Button5", "?OK".
struct ControlEntry {
  rt::Text<41> USO;
};

// A data-entry field with screen settings: ("?RQU:BODEGA", "RQU").
struct FieldEntry {
  rt::Text<41> USO;
  rt::Text<41> PREFIJO;
};

}  // namespace keoserv
