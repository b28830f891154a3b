// The menu frame "Compras": its menus and entries in their order, each entry opening an
// exported procedure or doing one of the frame's own actions. The browser shows the menu from
// the session state; the worker runs the entry chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/procedures.h"

namespace host {

inline constexpr const char* kFrameTitle = "Compras";

enum class MenuAction {
  Submenu,  // holds entries
  Open,     // runs `exportName` on a thread of its own
  Logout,   // signs out
  Cut,      // the front end's clipboard
  Copy,
  Paste,
  Tile,  // the front end arranges its window list
  Cascade,
  ArrangeIcons,
  None,  // nothing yet: always disabled
};

struct MenuEntry {
  std::string text;  // as shown, with the "&" of its access key: "&Solicitudes"
  MenuAction action = MenuAction::None;
  std::string exportName;          // Open
  uint8_t request = 0;             // Open: GLOBALREQUEST for the procedure (0 = none)
  std::string modeLetter;          // Open: GLO:VARIABLEALFA for the procedure, when not ""
  std::vector<MenuEntry> entries;  // Submenu
};

// The menus of the frame, in order.
const std::vector<MenuEntry>& frameMenu();

// The entry (not a submenu) with this exact text; nullptr when there is none.
const MenuEntry* findMenuEntry(std::string_view text);

// The name of an action in the session state ("open", "logout", "cut"...).
const char* menuActionName(MenuAction action);

// The menu as the session state shows it: [{"text", "entries": [{"text", "enabled",
// "action"}, ...]}, ...]. An Open entry is enabled when `mayOpen` says so for it.
nlohmann::json menuJson(const std::function<bool(const MenuEntry&)>& mayOpen);

// What running an Open entry does on the calling thread: sets its request and mode letter, then
// runs its procedure. Nullopt for an entry that opens nothing or whose procedure is not built.
struct EntryRun {
  std::string title;  // the procedure's window title, else the entry's text without "&"
  Procedure procedure;
  std::function<void()> run;
};
std::optional<EntryRun> entryRun(const MenuEntry& entry);

}  // namespace host
