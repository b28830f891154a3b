#include "host/common/menu.h"

#include "gxdata/globals.h"
#include "gxdata/request.h"

namespace host {

namespace {

MenuEntry open(std::string text, std::string exportName) {
  MenuEntry e;
  e.text = std::move(text);
  e.action = MenuAction::Open;
  e.exportName = std::move(exportName);
  return e;
}

MenuEntry act(std::string text, MenuAction action) {
  MenuEntry e;
  e.text = std::move(text);
  e.action = action;
  return e;
}

MenuEntry menu(std::string text, std::vector<MenuEntry> entries) {
  MenuEntry e;
  e.text = std::move(text);
  e.action = MenuAction::Submenu;
  e.entries = std::move(entries);
  return e;
}

std::vector<MenuEntry> buildMenu() {
  // A requisition entered by hand: the header form under the insert request, the way the
  // automatic one is the generation window.
  MenuEntry manual = open("&Manuales", "PAVRQ:FRMRQU");
  manual.request = gxdata::kInsert;
  // The range window in print mode: any letter but "C" (consultation).
  MenuEntry printRange = open("Impresión por &Rango", "PAVRQ:WINSLCRQU");
  printRange.modeLetter = "I";
  return {
      menu("&Archivo",
           {act("P&rint Setup...", MenuAction::None), act("&Salir", MenuAction::Logout)}),
      menu("&Requisiciones",
           {open("&Solicitudes", "PAVRQ:BRWRQU"), open("&Automaticas", "PAVRQ:WINGENRQUAUTO"),
            manual, open("&Asignación", "PAVRQ:WINASIGNARQU"),
            open("&Generación de Cotizaciones", "PAVRQ:WINGENCTZ"),
            open("&Grupos de Suministro por Proveedor", "PAVRQ:BRWGSAP"),
            menu("&Consulta Proveedores",
                 {open("&Ranking Por Grupo de Suministro", "PAVRQ:SLCGSAGSAP"),
                  open("&Artículos que Suministran", "PAVRQ:SLCPROGSAP"),
                  open("&Quien Suministra un Artículo", "PAVRQ:SLCARTGSAP"),
                  open("&Proveedores Asignaciones", "PAVRQ:SLCPROASG")}),
            menu("&Consultas",
                 {open("&Estado / Asignación", "PAVRQ:SLCRQUESTADO"),
                  open("&Materiales - Cantidades Via / Asignaciones", "PAVRQ:SLCARTQVIA")}),
            menu("&Informes de Requsición", {printRange})}),
      menu("&Editar", {act("&Cortar", MenuAction::Cut), act("C&opiar", MenuAction::Copy),
                       act("&Pegar", MenuAction::Paste)}),
      menu("&Ventana",
           {act("&Ventana Completa", MenuAction::Tile), act("&Cascada", MenuAction::Cascade),
            act("&Organizar Iconos", MenuAction::ArrangeIcons)}),
      menu("&Ayuda",
           {act("&Contenido", MenuAction::None), act("&Buscar Ayuda Sobre ...", MenuAction::None),
            act("&Como Usar la Ayuda", MenuAction::None)}),
  };
}

const MenuEntry* findIn(const std::vector<MenuEntry>& entries, std::string_view text) {
  for (const MenuEntry& e : entries) {
    if (e.action == MenuAction::Submenu) {
      if (const MenuEntry* found = findIn(e.entries, text)) return found;
    } else if (e.text == text) {
      return &e;
    }
  }
  return nullptr;
}

nlohmann::json entriesJson(const std::vector<MenuEntry>& entries,
                           const std::function<bool(const MenuEntry&)>& mayOpen) {
  nlohmann::json out = nlohmann::json::array();
  for (const MenuEntry& e : entries) {
    nlohmann::json j = {{"text", e.text}};
    if (e.action == MenuAction::Submenu) {
      j["enabled"] = true;
      j["entries"] = entriesJson(e.entries, mayOpen);
    } else {
      j["action"] = menuActionName(e.action);
      j["enabled"] = e.action == MenuAction::Open ? mayOpen(e) : e.action != MenuAction::None;
    }
    out.push_back(std::move(j));
  }
  return out;
}

std::string withoutAccessKey(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

}  // namespace

const std::vector<MenuEntry>& frameMenu() {
  static const std::vector<MenuEntry> menus = buildMenu();
  return menus;
}

const MenuEntry* findMenuEntry(std::string_view text) {
  return findIn(frameMenu(), text);
}

const char* menuActionName(MenuAction action) {
  switch (action) {
    case MenuAction::Submenu:
      return "submenu";
    case MenuAction::Open:
      return "open";
    case MenuAction::Logout:
      return "logout";
    case MenuAction::Cut:
      return "cut";
    case MenuAction::Copy:
      return "copy";
    case MenuAction::Paste:
      return "paste";
    case MenuAction::Tile:
      return "tile";
    case MenuAction::Cascade:
      return "cascade";
    case MenuAction::ArrangeIcons:
      return "arrangeIcons";
    case MenuAction::None:
      return "none";
  }
  return "none";
}

nlohmann::json menuJson(const std::function<bool(const MenuEntry&)>& mayOpen) {
  return entriesJson(frameMenu(), mayOpen);
}

std::optional<EntryRun> entryRun(const MenuEntry& entry) {
  if (entry.action != MenuAction::Open) return std::nullopt;
  std::optional<Procedure> procedure = findProcedure(entry.exportName);
  if (!procedure) return std::nullopt;
  EntryRun r;
  r.title = procedure->title.empty() ? withoutAccessKey(entry.text) : procedure->title;
  r.procedure = *procedure;
  r.run = [request = entry.request, mode = entry.modeLetter, run = procedure->run] {
    // The request is per thread: the entry's own thread, or the caller's for `pavrq play`.
    gxdata::GLOBALREQUEST = request;
    // The mode letter is process-wide and read as the window opens.
    if (!mode.empty()) GLO::VARIABLEALFA = mode;
    run();
  };
  return r;
}

}  // namespace host
