// O_GETDEV: the output-device dialog of a report. The file name is a plain name: the files go
// to the user's own output folder and nowhere else.
#include <string>

#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "keoserv/output.h"
#include "keoserv/output_folder.h"
#include "keoserv/printers.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace keoserv {

namespace {

using classlib::Level;

constexpr const char* kTitle = "Dispositivo de Salida";

// Works on its own copies of the KEO globals: init fills them, the controls edit them, and
// takeCompleted writes them back once the checks pass. Cancelling therefore leaves the earlier
// output choices as they were.
class DeviceWindow : public classlib::WindowManager {
 public:
  DeviceWindow() : WindowManager(kTitle) {}

  Level init() override {
    destination_ = rt::clip(KEO::DESTINO.view()).empty() ? "Impresora" : KEO::DESTINO.view();
    // After an accepted dialog TMPFILE holds a full path, but only a plain name may be typed, so
    // the folder is cut off: "/salida/ana/ventas" shows as "ventas".
    const std::string tmp(rt::clip(KEO::TMPFILE.view()));
    const size_t slash = tmp.find_last_of('/');
    fileName_ = slash == std::string::npos ? tmp : tmp.substr(slash + 1);
    std::string proc(rt::clip(KEO::PROCESO.view()));
    // Without an earlier name the procedure's name is offered, less any prefix up to the first
    // colon, since plainFileName refuses a colon: "APP:VENTAS" offers "VENTAS".
    if (const size_t colon = proc.find(':'); colon != std::string::npos)
      proc = proc.substr(colon + 1);
    if (rt::clip(fileName_.view()).empty()) fileName_ = proc;
    copies_ = KEO::NCOPIAS > 0 ? KEO::NCOPIAS : 1;
    slcFont_ = KEO::SLCFONT;
    typeface_ = rt::clip(KEO::TYPEFACE.view()).empty() ? "Arial" : KEO::TYPEFACE.view();
    fontSize_ = KEO::FONTSIZE > 0 ? KEO::FONTSIZE : 8;
    landscape_ = KEO::LANDSCAPE;
    logo_ = rt::clip(KEO::LOGO.view()).empty() ? 0 : 1;

    rt::Window& w = window();
    w.add(rt::Control::prompt("?KEO:DESTINO:Prompt", "Destino :"));
    w.add(rt::Control::dropList(
        "?KEO:DESTINO", rt::dropEntries({"Impresora", "Disco", "Archivo", "MetaFile", "Email"}),
        rt::Binding::of(destination_)));
    w.add(rt::Control::prompt("?LOC:ARCHIVO:Prompt", "Archivo :"));
    w.add(rt::Control::entry("?LOC:ARCHIVO", "@s80", rt::Binding::of(fileName_)));
    std::vector<rt::DropEntry> printerEntries;
    for (const std::string& p : printers()) printerEntries.push_back({p, p});
    // The list needs at least one entry, because front() is read below. This one has an empty
    // value, so GENPRINT ends up empty when there is no printer.
    if (printerEntries.empty()) printerEntries.push_back({"(sin impresoras)", ""});
    const std::string saved(rt::clip(KEO::GENPRINT.view()));
    // The first printer stands unless the saved one is still in the list, so a removed printer is
    // not carried over.
    printer_ = printerEntries.front().value;
    for (const rt::DropEntry& e : printerEntries)
      if (e.value == saved) printer_ = saved;
    w.add(rt::Control::prompt("?KEO:GENPRINT:Prompt", "Impresora :"));
    w.add(rt::Control::dropList("?KEO:GENPRINT", printerEntries, rt::Binding::of(printer_)));
    w.add(rt::Control::prompt("?KEO:NCOPIAS:Prompt", "Copias :"));
    w.add(rt::Control::entry("?KEO:NCOPIAS", "@n3", rt::Binding::of(copies_)));
    w.add(
        rt::Control::check("?KEO:SLCFONT", "Cambiar Fuente", rt::Binding::of(slcFont_), "1", "0"));
    w.add(rt::Control::prompt("?KEO:TYPEFACE:Prompt", "Fuente :"));
    w.add(rt::Control::entry("?KEO:TYPEFACE", "@s60", rt::Binding::of(typeface_)));
    w.add(rt::Control::prompt("?KEO:FONTSIZE:Prompt", "Tamaño :"));
    w.add(rt::Control::entry("?KEO:FONTSIZE", "@n3", rt::Binding::of(fontSize_)));
    w.add(
        rt::Control::check("?KEO:LANDSCAPE", "Horizontal", rt::Binding::of(landscape_), "1", "0"));
    w.add(rt::Control::check("?LOC:LOGO", "Imprimir Logo", rt::Binding::of(logo_), "1", "0"));
    setOkControl(w.add(rt::Control::button("?OK", "Aceptar")));
    setCancelControl(w.add(rt::Control::button("?Cancel", "Cancelar")));
    return Level::Benign;
  }

  // Both checks come before the first assignment to a global, so a refused dialog changes nothing.
  // A refusal moves the focus to the field at fault and returns without reaching the base class,
  // which does the completing.
  Level takeCompleted() override {
    window().update();
    const std::string name(rt::clip(fileName_.view()));
    const std::optional<std::string> path = outputPath(name);
    if (!path) {
      rt::message("Nombre de archivo no válido: indique solo un nombre, sin carpetas", kTitle,
                  rt::Icon::Exclamation);
      window().select(window().idOf("?LOC:ARCHIVO"));
      return Level::Notify;
    }
    if (copies_ < 1 || copies_ > 99) {
      rt::message("El número de copias debe estar entre 1 y 99", kTitle, rt::Icon::Exclamation);
      window().select(window().idOf("?KEO:NCOPIAS"));
      return Level::Notify;
    }
    KEO::DESTINO = destination_.view();
    // The full path is stored, not the typed name; init takes the name out of it again next time.
    KEO::TMPFILE = *path;
    KEO::GENPRINT = printer_.view();
    KEO::NCOPIAS = copies_;
    KEO::SLCFONT = slcFont_ ? 1 : 0;
    KEO::TYPEFACE = typeface_.view();
    // A size of zero or less becomes 8, the same default init uses.
    KEO::FONTSIZE = fontSize_ > 0 ? fontSize_ : 8;
    KEO::FONTCOLOR = 0;
    KEO::FONTSTYLE = 400;
    KEO::LANDSCAPE = landscape_ ? 1 : 0;
    // The check box only says whether a logo is printed; which file it is comes from the settings.
    KEO::LOGO = logo_ ? logoFile() : std::string();
    return WindowManager::takeCompleted();
  }

 private:
  // The logo the administrator set up, in the output root: never a path the user types.
  static std::string logoFile() {
    // The user's folder is one level below the output root, so cutting its last part gives the
    // root: "/x/salida/ana" leads to "/x/salida/logo.png". No folder, or a configured name that is
    // not plain, means no logo.
    const std::string folder = userOutputFolder();
    if (folder.empty()) return "";
    const std::string name = setting("Reportes", "Logo", "logo.png");
    if (!plainFileName(name)) return "";
    return folder.substr(0, folder.find_last_of('/')) + "/" + name;
  }

  // Nine characters just hold "Impresora", the longest destination; a longer choice would need a
  // wider field.
  rt::Text<9> destination_;
  rt::Text<80> fileName_;
  rt::Text<255> printer_;
  int16_t copies_ = 1;
  uint8_t slcFont_ = 0;
  rt::Text<60> typeface_;
  int16_t fontSize_ = 8;
  uint8_t landscape_ = 0;
  uint8_t logo_ = 0;
};

}  // namespace

void O_GETDEV() {
  // Set before the window runs, so any way out other than completing it counts as a cancel.
  gxdata::GLOBALREQUEST = 2;
  DeviceWindow w;
  if (w.run() == classlib::response::kCompleted) gxdata::GLOBALREQUEST = gxdata::kNoRequest;
}

}  // namespace keoserv
