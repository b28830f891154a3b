#include "host/web/sign_in.h"

#include <semaphore>

#include "host/web/password.h"
#include "keoserv/admin.h"

namespace host {

namespace {

// Each check takes 64 MiB for a moment: one at a time, so that a burst of attempts takes turns
// and the front stays well under 100 MB, rather than a few of them at once exhausting memory.
std::binary_semaphore& hashingTurns() {
  static std::binary_semaphore turns(1);
  return turns;
}

}  // namespace

SignIn signIn(std::string_view user, std::string_view password, SignedIn& out, std::string& error) {
  keoserv::KUSR_Record row;
  const db::Status st =
      user.empty() ? db::Status(db::Code::NotFound, "") : keoserv::readUser(std::string(user), row);
  if (!st.ok() && st.code() != db::Code::NotFound) {
    error = st.text();
    return SignIn::Failed;
  }
  hashingTurns().acquire();
  const bool known = st.ok() && row.ACTIVO.clipped() == "1";
  bool matches = false;
  if (known)
    matches = verifyPassword(row.CLAVE.clipped(), password);
  else
    verifyNothing(password);
  hashingTurns().release();
  if (!matches) return SignIn::Refused;

  out = SignedIn{};
  out.user = std::string(row.USUARIO.clipped());
  out.name = std::string(row.NOMBRE.clipped());
  if (db::Status places = workplacesOf(out.user, out.workplaces); !places.ok()) {
    error = places.text();
    return SignIn::Failed;
  }
  return SignIn::Ok;
}

}  // namespace host
