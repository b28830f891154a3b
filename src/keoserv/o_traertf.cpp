// O_TRAERTF: what the system knows of a procedure (Alt+F11): its name, application and module,
// and the current user's rights on it, read without changing the KEO: rights of the procedure
// that asked.
#include <string>

#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "keoserv/keoserv.h"
#include "keoserv/report.h"
#include "keoserv/rights.h"
#include "runtime/window/control.h"

namespace keoserv {

namespace {

using classlib::Level;

// "Adicionar, Modificar", "Solo consulta", "sin derechos"...
std::string rightsText(const Access& access) {
  if (!access.allowed) return "sin derechos";
  const Rights& r = access.rights;
  std::string words;
  auto add = [&](uint8_t on, const char* word) {
    if (on) words += (words.empty() ? "" : ", ") + std::string(word);
  };
  add(r.A_ADI, "Adicionar");
  add(r.A_MOD, "Modificar");
  add(r.A_BOR, "Borrar");
  add(r.A_VERONLY, "Solo consulta");
  // Allowed with none of the four: the procedure opens its forms to look only.
  return words.empty() ? "Acceso sin adicionar, modificar ni borrar" : words;
}

class ProcedureInfoWindow : public classlib::WindowManager {
 public:
  ProcedureInfoWindow(std::string name, std::string application, std::string module,
                      std::string procedure, std::string user, std::string rights)
      : WindowManager("Información del Procedimiento"),
        name_(std::move(name)),
        application_(std::move(application)),
        module_(std::move(module)),
        procedure_(std::move(procedure)),
        user_(std::move(user)),
        rights_(std::move(rights)) {}

  Level init() override {
    rt::Window& w = window();
    const struct {
      const char* use;
      const char* prompt;
      const std::string& value;
    } lines[] = {
        {"?Nombre", "Nombre:", name_},
        {"?Procedimiento", "Procedimiento:", procedure_},
        {"?Aplicacion", "Aplicación:", application_},
        {"?Modulo", "Módulo:", module_},
        {"?Usuario", "Usuario:", user_},
        {"?Derechos", "Derechos:", rights_},
    };
    for (const auto& line : lines) {
      w.add(rt::Control::prompt(std::string(line.use) + ":Prompt", line.prompt));
      w.add(rt::Control::displayText(line.use, line.value));
    }
    const rt::ControlId close = w.add(rt::Control::button("?Close", "Cerrar"));
    setOkControl(close);
    return Level::Benign;
  }

 private:
  std::string name_, application_, module_, procedure_, user_, rights_;
};

}  // namespace

void O_TRAERTF(std::string nameWithUnderscore, std::string application, std::string module,
               std::string procedureName) {
  const Access access = accessOf(KEO::USUARIO.str(), application, procedureName);
  if (!access.status.ok())
    reportFailure("No se pudieron leer los derechos de " + procedureName, access.status);
  ProcedureInfoWindow window(std::move(nameWithUnderscore), std::move(application),
                             std::move(module), std::move(procedureName),
                             std::string(KEO::USUARIO.clipped()), rightsText(access));
  window.run();
}

}  // namespace keoserv
