// Key codes as the system numbers them. A mouse click has a key code too, so that a window can
// ask to be told about it like any other key: mouse-left is 1, Shift adds 256 and Ctrl adds 512
// (a Ctrl+left click is 513).
#pragma once

namespace rt {

constexpr int kShiftKey = 256;
constexpr int kCtrlKey = 512;
constexpr int kAltKey = 1024;

constexpr int kMouseLeft = 1;
constexpr int kShiftMouseLeft = kMouseLeft + kShiftKey;  // 257
constexpr int kCtrlMouseLeft = kMouseLeft + kCtrlKey;    // 513

constexpr int kEnterKey = 13;
constexpr int kEscKey = 27;
constexpr int kF1Key = 112;
constexpr int kF11Key = 122;
constexpr int kF12Key = 123;
constexpr int kAltF11 = kAltKey + kF11Key;  // 1146: the procedure's documentation window
constexpr int kAltF12 = kAltKey + kF12Key;  // 1147: the procedure's rights definition

// The modifiers a script or a browser adds to a mouse click.
enum class Mod { None = 0, Shift = kShiftKey, Ctrl = kCtrlKey };

// Key code of a left click with the given modifier.
constexpr int mouseLeftWith(Mod m) {
  return kMouseLeft + static_cast<int>(m);
}

}  // namespace rt
