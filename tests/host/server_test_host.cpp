// The `pavrq` command with one procedure of the tests' own: the server tests start this binary
// as the front and, through it, as the workers, so that a menu entry opens a window whatever
// procedures the module has built so far.
//
// "&Automaticas" opens "Prueba de sesión": it shows the warehouse the worker set (GLO:BODEGA)
// and the worker's process id, echoes what is typed into ?Nota in ?Eco, and ?OK closes it.
// The check PAVRQ:PRUEBABODEGA answers its text followed by the session's warehouse, and its
// number doubled when the text is empty.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gxdata/globals.h"
#include "host/cli/commands.h"
#include "host/common/procedures.h"
#include "host/web/sign_in_throttle.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "runtime/window/window.h"

namespace {

void SessionProbe() {
  rt::Text<2> bodega = GLO::BODEGA;
  rt::Text<12> pid = std::to_string(getpid());
  rt::Text<20> nota;
  rt::Text<40> eco;
  rt::Window w("Prueba de sesión");
  w.add(rt::Control::displayText("?Bodega", "", rt::Binding::of(bodega), "@s2"));
  w.add(rt::Control::displayText("?Pid", "", rt::Binding::of(pid), "@s12"));
  const rt::ControlId notaId = w.add(rt::Control::entry("?Nota", "@s20", rt::Binding::of(nota)));
  w.add(rt::Control::displayText("?Eco", "", rt::Binding::of(eco), "@s40"));
  const rt::ControlId ok = w.add(rt::Control::button("?OK", "Aceptar"));
  while (!w.closed()) {
    const rt::Event e = rt::display().nextEvent(w);
    if (e.kind == rt::EventKind::Accepted && e.control == notaId) {
      eco = "Nota: " + std::string(nota.clipped());
      w.display();
    } else if ((e.kind == rt::EventKind::Accepted && e.control == ok) ||
               e.kind == rt::EventKind::CloseWindow) {
      w.close(1);
    }
  }
}

std::string PruebaBodega(std::string text, int32_t number) {
  if (text.empty()) return std::to_string(number * 2);
  return text + std::string(GLO::BODEGA.clipped());
}

}  // namespace

int main(int argc, char** argv) {
  host::registerProcedure(
      {"PAVRQ:WINGENRQUAUTO", "pavrq:WinGenRquAuto", "Prueba de sesión", SessionProbe});
  // The sign-in slowing on the tests' clock: PAVRQ_TEST_SIGNIN_CLOCK names a file holding the
  // milliseconds that have passed, so that no verdict depends on the machine's speed.
  if (const char* file = std::getenv("PAVRQ_TEST_SIGNIN_CLOCK"); file && *file)
    host::setSignInClock([path = std::string(file)] {
      long ms = 0;
      std::ifstream(path) >> ms;
      return host::SignInThrottle::Clock::time_point{} + std::chrono::milliseconds(ms);
    });
  host::registerCheck("PAVRQ:PRUEBABODEGA", pavrq::core::checkOf<PruebaBodega>());
  return host::runPavrq(argc, argv);
}
